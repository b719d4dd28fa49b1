#pragma once

#include "platform/kernel/CZrCommand.h"

class CViVOROKernelImpl;

// A command defined in LISP as (defun C:NAME ...): typing NAME runs the LISP
// function through the document's waiting parser. It lives in its document's
// LISP group of the command stack and goes with the document.
class CViVOROCommand : public CZrCommand
{
public:
    static constexpr std::uint32_t kFlags = 0x01000803;

    CViVOROCommand(const OdString& name, int number, CViVOROKernelImpl& kernel);

    OdString groupName() const override;
    OdString globalName() const override { return m_name; }
    OdString localName() const override { return m_name; }
    std::uint32_t flags() const override { return kFlags; }
    void execute(OdEdCommandContext* context) override;

    int Number() const { return m_number; }
    void SetTexts(const OdString& first, const OdString& second)
    {
        m_first = first;
        m_second = second;
    }

private:
    OdString m_name;
    int m_number;
    OdString m_first;
    OdString m_second;
    CViVOROKernelImpl& m_kernel;
};
