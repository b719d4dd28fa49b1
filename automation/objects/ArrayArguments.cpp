/*
 * Copies an array of BSTRs into a vector of QStrings, replacing its old contents.
 */
#include "automation/objects/ArrayArguments.h"

HRESULT TextsOfArray(const SAFEARRAY* array, std::vector<QString>* texts)
{
    texts->clear();
    return ForEachArrayIndex(array, [&](int32_t index) {
        BSTR text = nullptr;
        if (const HRESULT hr = SafeArrayGetElement(array, &index, &text); FAILED(hr))
            return hr;
        // A null BSTR is an empty text.
        texts->push_back(QString::fromUtf16(text ? text : u""));
        SysFreeString(text);
        return S_OK;
    });
}
