// A real add-on library, built against the generated interface header alone,
// that the tests load through the program's registry. Each LISP function
// passes its arguments to one position of the interface and gives back that
// position's result or value.
#include "CZrAPI.h"

#include <string.h>

#include <string>

namespace {

enum Function : int32_t {
  kAddOnProbeCommand = 1,
  kAdd,
  kRegApp,
  kSetVar,
  kGetVar,
  kCommand,
  kSetCfg,
  kGetCfg,
  kResetErrno,
  kUnits,
  kPrintError,
  kEntget,
  kEntmod,
  kEntdel,
  kHandent,
  kTextPieces,
  kMake,
  kWalk,
  kStep,
  kLast,
  kCurve,
  kDictionary,
  kSsget,
  kSelectionSet,
  kSsgetDeep,
  kToolbar,
};

struct Definition
{
  const char16_t* name;
  int32_t code;
};

const Definition kDefinitions[] = {
  {u"C:ADDONPROBE", kAddOnProbeCommand}, {u"probe-add", kAdd},       {u"probe-regapp", kRegApp},
  {u"probe-setvar", kSetVar},            {u"probe-getvar", kGetVar}, {u"probe-command", kCommand},
  {u"probe-setcfg", kSetCfg},            {u"probe-getcfg", kGetCfg}, {u"probe-reset-errno", kResetErrno},
  {u"probe-units", kUnits},              {u"probe-print-error", kPrintError},
  {u"probe-entget", kEntget},            {u"probe-entmod", kEntmod},  {u"probe-entdel", kEntdel},
  {u"probe-handent", kHandent},          {u"probe-text-pieces", kTextPieces},
  {u"probe-make", kMake},                {u"probe-walk", kWalk},      {u"probe-step", kStep},
  {u"probe-last", kLast},                {u"probe-curve", kCurve},    {u"probe-dict", kDictionary},
  {u"probe-ssget", kSsget},              {u"probe-ss", kSelectionSet},
  {u"probe-ssget-deep", kSsgetDeep},
  {u"probe-toolbar", kToolbar},
};

int32_t GiveResult(CZrAPI* api, int32_t result)
{
  return api->ReturnShort(static_cast<int16_t>(result));
}

// "code value code value ...": a list for the interface, a point code taking
// three reals. Null when the arguments do not make such a list.
hrt_resbufW* ListFrom(CZrAPI* api, const hrt_resbufW* item)
{
  hrt_resbufW* head = nullptr;
  hrt_resbufW* last = nullptr;
  while (item != nullptr) {
    if (item->restype != HRTRT_SHORT && item->restype != HRTRT_LONG)
      break;
    const int32_t code = item->restype == HRTRT_SHORT ? item->resval.rint : item->resval.rlong;
    item = item->rbnext;
    hrt_resbufW* made = api->NewResBufW(static_cast<int16_t>(code));
    if (made == nullptr || item == nullptr) {
      api->FreeListW(made);
      api->FreeListW(head);
      return nullptr;
    }
    const int32_t valueType = api->GroupCodeType(code);
    if (valueType == HRTRT_POINT || valueType == HRTRT_3DPOINT) {
      for (int i = 0; i < 3 && item != nullptr; ++i, item = item->rbnext)
        made->resval.rpoint[i] = item->restype == HRTRT_REAL ? item->resval.rreal : item->resval.rint;
    } else if (item->restype == HRTRT_STR) {
      const char16_t* text = item->resval.rstring;
      int32_t length = 0;
      while (text[length] != 0)
        ++length;
      made->resval.rstring = api->AllocStringW(length);
      memcpy(made->resval.rstring, text, (static_cast<size_t>(length) + 1) * sizeof(char16_t));
      item = item->rbnext;
    } else if (item->restype == HRTRT_REAL) {
      made->resval.rreal = item->resval.rreal;
      item = item->rbnext;
    } else if (valueType == HRTRT_LONG) {
      made->resval.rlong = item->restype == HRTRT_SHORT ? item->resval.rint : item->resval.rlong;
      item = item->rbnext;
    } else {
      made->resval.rint = item->restype == HRTRT_SHORT ? item->resval.rint : static_cast<int16_t>(item->resval.rlong);
      item = item->rbnext;
    }
    if (last == nullptr)
      head = made;
    else
      last->rbnext = made;
    last = made;
  }
  return head;
}

// Entity names travel through LISP as the key of their second word.
int32_t KeyArgument(const hrt_resbufW* item)
{
  if (item == nullptr)
    return 0;
  return item->restype == HRTRT_SHORT ? item->resval.rint : item->restype == HRTRT_LONG ? item->resval.rlong : 0;
}

// A key, or the result when the operation did not give a name.
int32_t GiveName(CZrAPI* api, int32_t result, const hrt_name name)
{
  hrt_resbufW value;
  memset(&value, 0, sizeof(value));
  value.restype = HRTRT_LONG;
  value.resval.rlong = result == HRT_NORM ? name[1] : result;
  return api->ReturnResBufW(&value);
}

// A data list as a flat LISP list: each group code followed by its value
// (points as lists, names as keys, chunks as their length).
int32_t GiveDataList(CZrAPI* api, hrt_resbufW* list)
{
  if (list == nullptr)
    return api->ReturnNil();
  hrt_resbufW* flat = nullptr;
  hrt_resbufW* last = nullptr;
  const auto add = [&](hrt_resbufW* item) {
    (last == nullptr ? flat : last->rbnext) = item;
    last = item;
    return item;
  };
  for (const hrt_resbufW* item = list; item != nullptr; item = item->rbnext) {
    add(api->NewResBufW(HRTRT_LONG))->resval.rlong = item->restype;
    const int32_t valueType = api->GroupCodeType(item->restype);
    if (valueType == HRTRT_STR) {
      const char16_t* text = item->resval.rstring ? item->resval.rstring : u"";
      int32_t length = 0;
      while (text[length] != 0)
        ++length;
      hrt_resbufW* copy = add(api->NewResBufW(HRTRT_STR));
      copy->resval.rstring = api->AllocStringW(length);
      memcpy(copy->resval.rstring, text, (static_cast<size_t>(length) + 1) * sizeof(char16_t));
    } else if (valueType == HRTRT_3DPOINT || valueType == HRTRT_POINT) {
      hrt_resbufW* point = add(api->NewResBufW(HRTRT_3DPOINT));
      memcpy(point->resval.rpoint, item->resval.rpoint, sizeof(point->resval.rpoint));
    } else if (valueType == HRTRT_REAL || valueType == HRTRT_ANGLE) {
      add(api->NewResBufW(HRTRT_REAL))->resval.rreal = item->resval.rreal;
    } else if (valueType == HRTRT_SHORT) {
      add(api->NewResBufW(HRTRT_LONG))->resval.rlong = item->resval.rint;
    } else if (valueType == HRTRT_LONG) {
      add(api->NewResBufW(HRTRT_LONG))->resval.rlong = item->resval.rlong;
    } else if (valueType == HRTRT_ENAME) {
      add(api->NewResBufW(HRTRT_LONG))->resval.rlong = item->resval.rlname[1];
    } else if (valueType == HRTRT_BINARY) {
      add(api->NewResBufW(HRTRT_LONG))->resval.rlong = item->resval.rbinary.clen;
    } else if (item->restype != -3) {
      add(api->NewResBufW(HRTRT_NIL));
    }
  }
  api->FreeListW(list);
  const int32_t result = api->ReturnListW(flat);
  api->FreeListW(flat);
  return result;
}

// A LISP list of numbers among the arguments (list begin, reals, list end),
// read into `point`; the item after it, or `item` unchanged when none is there.
const hrt_resbufW* PointArgument(const hrt_resbufW* item, double point[3], bool& read)
{
  read = false;
  if (item == nullptr || item->restype != HRTRT_LB)
    return item;
  const hrt_resbufW* at = item->rbnext;
  for (int i = 0; i < 3; ++i, at = at ? at->rbnext : nullptr) {
    if (at == nullptr || (at->restype != HRTRT_REAL && at->restype != HRTRT_SHORT))
      return item;
    point[i] = at->restype == HRTRT_REAL ? at->resval.rreal : at->resval.rint;
  }
  if (at == nullptr || at->restype != HRTRT_LE)
    return item;
  read = true;
  return at->rbnext;
}

// Lists a call still needs after it has answered; freed by the next call.
hrt_resbufW* g_keptLists[2] = {nullptr, nullptr};

void KeepUntilNextCall(CZrAPI* api, hrt_resbufW* first, hrt_resbufW* second)
{
  for (hrt_resbufW*& kept : g_keptLists) {
    api->FreeListW(kept);
    kept = nullptr;
  }
  g_keptLists[0] = first;
  g_keptLists[1] = second;
}

int32_t Serve(CZrAPI* api, int32_t code)
{
  if (code != kSsget && code != kSsgetDeep)
    KeepUntilNextCall(api, nullptr, nullptr);
  hrt_resbufW* arguments = api->LispCurrentListW();
  const hrt_resbufW* first = arguments;
  const char16_t* text = first && first->restype == HRTRT_STR ? first->resval.rstring : nullptr;
  int32_t answer = HRT_NORM;
  switch (code) {
  case kAddOnProbeCommand: {
    api->RegAppW(u"addonprobe");
    hrt_resbufW* value = api->BuildListW(HRTRT_SHORT, 4242, 0);
    api->SetVariableW(u"USERI1", value);
    api->FreeListW(value);
    answer = api->ReturnVoid();
    break;
  }
  case kAdd: {
    double sum = 0.0;
    for (const hrt_resbufW* item = first; item != nullptr; item = item->rbnext)
      sum += item->restype == HRTRT_REAL ? item->resval.rreal : item->resval.rint;
    answer = api->ReturnReal(sum);
    break;
  }
  case kRegApp: {
    // A refusal gives nothing back, so ERRNO keeps its reason for the caller
    // (every operation that gives a value back clears it first).
    // Freeing the arguments clears ERRNO too, so that goes first.
    const std::u16string name = text ? text : u"";
    api->FreeListW(arguments);
    arguments = nullptr;
    const int32_t result = api->RegAppW(name.c_str());
    answer = result == HRT_NORM ? GiveResult(api, result) : HRT_NORM;
    break;
  }
  case kSetVar: {
    hrt_resbufW* value = first ? ListFrom(api, first->rbnext) : nullptr;
    const int32_t result = api->SetVariableW(text, value);
    api->FreeListW(value);
    answer = GiveResult(api, result);
    break;
  }
  case kGetVar: {
    hrt_resbufW value;
    memset(&value, 0, sizeof(value));
    const int32_t result = api->GetVariableW(text, &value);
    if (result != HRT_NORM) {
      answer = GiveResult(api, result);
      break;
    }
    answer = api->ReturnResBufW(&value);
    if (value.restype == HRTRT_STR)
      api->FreeStringW(value.resval.rstring);
    break;
  }
  case kCommand: {
    hrt_resbufW* list = ListFrom(api, first);
    const int32_t result = api->CommandListW(list);
    api->FreeListW(list);
    answer = GiveResult(api, result);
    break;
  }
  case kSetCfg: {
    const char16_t* value = first && first->rbnext && first->rbnext->restype == HRTRT_STR ? first->rbnext->resval.rstring : nullptr;
    answer = GiveResult(api, api->SetCfgW(text, value));
    break;
  }
  case kGetCfg: {
    char16_t buffer[256];
    const int32_t result = api->GetCfgW(text, buffer, 256);
    answer = result == HRT_NORM ? api->ReturnStringW(buffer) : GiveResult(api, result);
    break;
  }
  case kUnits: {
    // (probe-units value "from" "to"): the converted value, or the result.
    const hrt_resbufW* from = first ? first->rbnext : nullptr;
    const hrt_resbufW* to = from ? from->rbnext : nullptr;
    double value = first && first->restype == HRTRT_REAL ? first->resval.rreal : 0.0;
    double converted = 0.0;
    const int32_t result = from && to ? api->ConvertUnitsW(value, from->resval.rstring, to->resval.rstring, &converted)
                                      : HRT_ERROR;
    answer = result == HRT_NORM ? api->ReturnReal(converted) : GiveResult(api, result);
    break;
  }
  case kPrintError:
    // (probe-print-error) with no text prints the bare error line.
    api->PrintErrorW(text);
    answer = api->ReturnVoid();
    break;
  case kEntget: {
    // (probe-entget key [erased] ["app" ...]): 199 without applications,
    // 201 with them ("*" for every one).
    const hrt_name name = {0, KeyArgument(first)};
    const hrt_resbufW* erased = first ? first->rbnext : nullptr;
    const hrt_resbufW* applications = erased ? erased->rbnext : nullptr;
    const int32_t includeErased = KeyArgument(erased);
    hrt_resbufW* list = nullptr;
    if (applications == nullptr) {
      list = api->GetEntityDataW(name, includeErased);
    } else {
      hrt_resbufW* copy = nullptr;
      api->DuplicateListW(applications, &copy);
      list = api->GetEntityDataExW(name, copy, includeErased);
      api->FreeListW(copy);
    }
    answer = GiveDataList(api, list);
    break;
  }
  case kEntmod: {
    // (probe-entmod key code value ...): the list headed by the name.
    hrt_resbufW* head = api->NewResBufW(-1);
    head->resval.rlname[1] = KeyArgument(first);
    head->rbnext = first ? ListFrom(api, first->rbnext) : nullptr;
    const int32_t result = api->ModifyEntityW(head);
    api->FreeListW(head);
    answer = GiveResult(api, result);
    break;
  }
  case kEntdel: {
    const hrt_name name = {0, KeyArgument(first)};
    answer = GiveResult(api, api->DeleteEntity(name));
    break;
  }
  case kHandent: {
    hrt_name name = {0, 0};
    answer = GiveName(api, api->HandleToEntityW(text, name), name);
    break;
  }
  case kTextPieces: {
    // (probe-text-pieces n): the code and length of each piece of a text of
    // n characters.
    std::u16string whole(static_cast<size_t>(KeyArgument(first)), u'x');
    hrt_resbufW* pieces = nullptr;
    if (api->AppendStringW(0, whole.c_str(), &pieces) != 0) {
      answer = GiveResult(api, -1);
      break;
    }
    hrt_resbufW* flat = nullptr;
    hrt_resbufW* last = nullptr;
    for (const hrt_resbufW* piece = pieces; piece != nullptr; piece = piece->rbnext) {
      int32_t length = 0;
      while (piece->resval.rstring[length] != 0)
        ++length;
      for (int32_t value : {static_cast<int32_t>(piece->restype), length}) {
        hrt_resbufW* item = api->NewResBufW(HRTRT_LONG);
        item->resval.rlong = value;
        (last == nullptr ? flat : last->rbnext) = item;
        last = item;
      }
    }
    api->FreeListW(pieces);
    answer = flat ? api->ReturnListW(flat) : api->ReturnNil();
    api->FreeListW(flat);
    break;
  }
  case kMake: {
    // (probe-make code value ...): the made entity's key or the result.
    hrt_resbufW* list = ListFrom(api, first);
    hrt_name name = {0, 0};
    const int32_t result = api->MakeEntityExW(list, name);
    api->FreeListW(list);
    answer = GiveName(api, result, name);
    break;
  }
  case kWalk: {
    // (probe-walk key): the key after it in the walking order (0 for the first).
    const hrt_name from = {0, KeyArgument(first)};
    hrt_name next = {0, 0};
    answer = GiveName(api, api->NextEntity(from, next), next);
    break;
  }
  case kStep: {
    hrt_name name = {0, 0};
    answer = GiveName(api, api->StepEntity(KeyArgument(first), name), name);
    break;
  }
  case kLast: {
    hrt_name name = {0, 0};
    answer = GiveName(api, api->LastEntity(name), name);
    break;
  }
  case kCurve: {
    // (probe-curve position key [value]): the answer of one curve query (a
    // real, a point or a flag), or its result when that is not 5100.
    const int32_t position = KeyArgument(first);
    const hrt_resbufW* key = first ? first->rbnext : nullptr;
    const hrt_resbufW* given = key ? key->rbnext : nullptr;
    const hrt_name name = {0, KeyArgument(key)};
    const double value = given == nullptr ? 0.0 : given->restype == HRTRT_REAL ? given->resval.rreal : KeyArgument(given);
    double real = 0.0;
    double point[3] = {0.0, 0.0, 0.0};
    int32_t flag = 0;
    int32_t result = HRT_ERROR;
    int kind = 0; // 0 real, 1 point, 2 flag
    switch (position) {
    case 453: result = api->GetCurveArea(name, &real); break;
    case 456: result = api->GetDistAtParam(name, value, &real); break;
    case 458: result = api->GetEndParam(name, &real); break;
    case 460: result = api->GetStartParam(name, &real); break;
    case 462: result = api->GetParamAtDist(name, value, &real); break;
    case 459: kind = 1; result = api->GetEndPoint(name, point); break;
    case 461: kind = 1; result = api->GetStartPoint(name, point); break;
    case 463: kind = 1; result = api->GetPointAtDist(name, value, point); break;
    case 464: kind = 1; result = api->GetPointAtParam(name, value, point); break;
    case 466: kind = 1; result = api->GetFirstDeriv(name, value, point); break;
    case 468: kind = 2; result = api->IsCurveClosed(name, &flag); break;
    case 470: kind = 2; result = api->IsCurvePlanar(name, &flag); break;
    default: break;
    }
    if (result != HRT_NORM)
      answer = GiveResult(api, result);
    else if (kind == 0)
      answer = api->ReturnReal(real);
    else if (kind == 1)
      answer = api->ReturnPoint(point);
    else
      answer = GiveResult(api, flag);
    break;
  }
  case kDictionary: {
    // (probe-dict position dictionary-key [text-or-number ...]): one
    // dictionary operation; names answer as keys, entries as data lists.
    const int32_t position = KeyArgument(first);
    const hrt_resbufW* dictionaryItem = first ? first->rbnext : nullptr;
    const hrt_resbufW* second = dictionaryItem ? dictionaryItem->rbnext : nullptr;
    const hrt_resbufW* third = second ? second->rbnext : nullptr;
    const hrt_name dictionary = {0, KeyArgument(dictionaryItem)};
    const char16_t* key = second && second->restype == HRTRT_STR ? second->resval.rstring : nullptr;
    hrt_name name = {0, 0};
    switch (position) {
    case 443: {
      const hrt_name object = {0, KeyArgument(third)};
      answer = GiveResult(api, api->DictionaryAddW(dictionary, key, object));
      break;
    }
    case 445: answer = GiveName(api, api->DictionaryRemoveW(dictionary, key, name), name); break;
    case 447: answer = GiveDataList(api, api->DictionaryNextW(dictionary, KeyArgument(second))); break;
    case 449: answer = GiveDataList(api, api->DictionarySearchW(dictionary, key, KeyArgument(third))); break;
    case 451:
      answer = GiveResult(api, api->DictionaryRenameW(dictionary, key,
                                                      third && third->restype == HRTRT_STR ? third->resval.rstring : nullptr));
      break;
    case 452: answer = GiveName(api, api->GetNamedObjectsDictionary(name), name); break;
    default: answer = GiveResult(api, HRT_ERROR); break;
    }
    break;
  }
  case kSsget: {
    // (probe-ssget "mode" [point ...] code value ...): the new set's key or
    // the result. Point-list modes take every point as a list of 3D points,
    // the others the first two as corners.
    const hrt_resbufW* item = first ? first->rbnext : nullptr;
    double points[8][3];
    int count = 0;
    for (bool read = true; read && count < 8;) {
      item = PointArgument(item, points[count], read);
      count += read ? 1 : 0;
    }
    hrt_resbufW* filter = ListFrom(api, item);
    const std::u16string mode = text ? text : u"";
    const bool pointList = mode.find(u"P") != std::u16string::npos || mode.find(u"F") != std::u16string::npos;
    hrt_resbufW* list = nullptr;
    if (pointList && count > 0) {
      hrt_resbufW* last = nullptr;
      for (int i = 0; i < count; ++i) {
        hrt_resbufW* made = api->NewResBufW(HRTRT_3DPOINT);
        memcpy(made->resval.rpoint, points[i], sizeof(made->resval.rpoint));
        (last == nullptr ? list : last->rbnext) = made;
        last = made;
      }
    }
    const double* pt1 = pointList ? (list ? reinterpret_cast<const double*>(list) : nullptr) : count > 0 ? points[0] : nullptr;
    const double* pt2 = !pointList && count > 1 ? points[1] : nullptr;
    // Freeing a list clears ERRNO, so the arguments go first and the lists
    // made here wait for the next call: a refusal leaves its reason in
    // ERRNO for the script.
    api->FreeListW(arguments);
    arguments = nullptr;
    KeepUntilNextCall(api, list, filter);
    hrt_name set = {0, 0};
    const int32_t result = api->GetSelectionW(mode.c_str(), pt1, pt2, filter, set);
    answer = result == HRT_NORM ? GiveName(api, result, set) : HRT_NORM;
    break;
  }
  case kSelectionSet: {
    // (probe-ss position set-key [entity-key, index or dx dy dz]): one
    // operation on a named set; names answer as keys.
    const int32_t position = KeyArgument(first);
    const hrt_resbufW* setItem = first ? first->rbnext : nullptr;
    const hrt_resbufW* argument = setItem ? setItem->rbnext : nullptr;
    const hrt_name set = {0, KeyArgument(setItem)};
    const hrt_name entity = {0, KeyArgument(argument)};
    hrt_name out = {0, 0};
    int32_t number = 0;
    switch (position) {
    case 178: answer = GiveResult(api, api->CheckEntityName(entity)); break;
    case 181: answer = GiveResult(api, api->FreeSelectionSet(set)); break;
    case 182: {
      const int32_t result = api->SelectionSetLength(set, &number);
      answer = GiveResult(api, result == HRT_NORM ? number : result);
      break;
    }
    case 183:
      answer = GiveName(api, api->AddToSelectionSet(entity, set[1] == 0 ? nullptr : set, out), out);
      break;
    case 184: answer = GiveName(api, api->SelectionSetEntityName(set, KeyArgument(argument), out), out); break;
    case 187: {
      const int32_t result = api->SelectionSetDocument(set, &number);
      answer = GiveResult(api, result == HRT_NORM ? number : result);
      break;
    }
    case 188: answer = GiveResult(api, api->IsSelectionSetMember(entity, set)); break;
    case 189: answer = GiveResult(api, api->DeleteFromSelectionSet(entity, set)); break;
    case 190: answer = GiveResult(api, api->DeleteFromAllSelectionSets(entity)); break;
    case 191: {
      double matrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
      const hrt_resbufW* item = argument;
      for (int i = 0; i < 3 && item != nullptr; ++i, item = item->rbnext)
        matrix[i * 4 + 3] = item->restype == HRTRT_REAL ? item->resval.rreal : KeyArgument(item);
      answer = GiveResult(api, api->TransformSelectionSet(set, matrix));
      break;
    }
    case 193: answer = GiveResult(api, api->RetainSelectionSet(set)); break;
    case 385: answer = GiveResult(api, api->EraseSelectionSet(set)); break;
    case 388: answer = GiveResult(api, api->SetPickFirstSelection(set[1] == 0 ? nullptr : set)); break;
    default: answer = GiveResult(api, HRT_ERROR); break;
    }
    break;
  }
  case kSsgetDeep: {
    // (probe-ssget-deep n): "_X" with the lines' filter inside n nested
    // and-groups; the set's key, or nil with ERRNO left as the filter test
    // set it.
    const int32_t depth = KeyArgument(first);
    api->FreeListW(arguments);
    arguments = nullptr;
    hrt_resbufW* head = nullptr;
    hrt_resbufW* last = nullptr;
    const auto add = [&](int16_t type, const char16_t* text) {
      hrt_resbufW* item = api->NewResBufW(type);
      int32_t length = 0;
      while (text[length] != 0)
        ++length;
      item->resval.rstring = api->AllocStringW(length);
      memcpy(item->resval.rstring, text, (static_cast<size_t>(length) + 1) * sizeof(char16_t));
      (last == nullptr ? head : last->rbnext) = item;
      last = item;
    };
    for (int32_t i = 0; i < depth; ++i)
      add(-4, u"<AND");
    add(0, u"LINE");
    for (int32_t i = 0; i < depth; ++i)
      add(-4, u"AND>");
    KeepUntilNextCall(api, head, nullptr);
    hrt_name set = {0, 0};
    const int32_t result = api->GetSelectionW(u"_X", nullptr, nullptr, head, set);
    answer = result == HRT_NORM ? GiveName(api, result, set) : HRT_NORM;
    break;
  }
  case kToolbar: {
    // (probe-toolbar position [text-or-number ...]): (result value ...) of one
    // tool-bar position; lists give their items as texts.
    const int32_t position = KeyArgument(first);
    const hrt_resbufW* second = first ? first->rbnext : nullptr;
    const hrt_resbufW* third = second ? second->rbnext : nullptr;
    const char16_t* name = second && second->restype == HRTRT_STR ? second->resval.rstring : u"";
    const int32_t number = third ? KeyArgument(third) : KeyArgument(second);
    hrt_resbufW* flat = nullptr;
    hrt_resbufW* last = nullptr;
    const auto add = [&](hrt_resbufW* item) {
      (last == nullptr ? flat : last->rbnext) = item;
      last = item;
    };
    const auto addLong = [&](int32_t value) { add(api->NewResBufW(HRTRT_LONG)); last->resval.rlong = value; };
    const auto addList = [&](hrt_resbufW* list) {
      for (const hrt_resbufW* item = list; item != nullptr; item = item->rbnext) {
        if (item->restype == HRTRT_STR) {
          int32_t length = 0;
          while (item->resval.rstring[length] != 0)
            ++length;
          add(api->NewResBufW(HRTRT_STR));
          last->resval.rstring = api->AllocStringW(length);
          memcpy(last->resval.rstring, item->resval.rstring, (static_cast<size_t>(length) + 1) * sizeof(char16_t));
        } else {
          addLong(item->restype);
        }
      }
      api->FreeListW(list);
    };
    int32_t value = -7;
    bool flag = false;
    hrt_resbufW* list = nullptr;
    switch (position) {
    case 51: {
      char16_t buffer[100] = {u'k', 0};
      addLong(api->ReservedBufferW(buffer, 100));
      addLong(buffer[0]);
      break;
    }
    case 53: addLong(api->GetToolbarListW(&list)); addList(list); break;
    case 55: addLong(api->LoadCustomizationGroupW(name)); break;
    case 57: addLong(api->RemoveToolbarW(name)); break;
    case 59: addLong(api->ShowToolbarW(name)); break;
    case 61: addLong(api->HideToolbarW(name)); break;
    case 64: addLong(api->GetMatrixToolbarListW(&list)); addList(list); break;
    case 66: addLong(api->AddToolbarToMatrixW(name, number)); break;
    case 68: addLong(api->RemoveToolbarFromMatrixW(name)); break;
    case 70: addLong(api->IsMatrixToolbarExpandedW(name, &value)); addLong(value); break;
    case 72: addLong(api->ExpandMatrixToolbarW(name, number)); break;
    case 74: addLong(api->GetToolbarPlacementW(name, &value)); addLong(value); break;
    case 78: addLong(api->GetMatrixPlacementW(&value)); addLong(value); break;
    case 80: addLong(api->PlaceMatrixW(number)); break;
    case 82: addLong(api->ShowAllToolbarsW(number != 0)); break;
    case 84: addLong(api->ToolbarExistsW(name, &flag)); addLong(flag ? 1 : 0); break;
    case 86: addLong(api->PlaceToolbarExW(name, number, 0, 0, 1, -1)); break;
    case 88: addLong(api->GetPickFirstW(&value, &list)); addLong(value); addList(list); break;
    case 604: addLong(api->SetToolbarVisibleByName(name, number)); break;
    default: addLong(HRT_ERROR); break;
    }
    answer = api->ReturnListW(flat);
    api->FreeListW(flat);
    break;
  }
  case kResetErrno:
    api->ResetErrno();
    answer = api->ReturnTrue();
    break;
  default: answer = HRT_ERROR; break;
  }
  // The shell's list is the add-on's to free, through the interface.
  if (arguments != nullptr)
    api->FreeListW(arguments);
  return answer == HRT_ERROR ? HRT_ERROR : HRT_NORM;
}

} // namespace

extern "C" __attribute__((visibility("default"))) int32_t hrt_addon_entry(int32_t message, int32_t code, CZrAPI* api)
{
  if (api == nullptr)
    return HRT_ERROR;
  switch (message) {
  case HRT_MSG_LOAD:
    for (const Definition& definition : kDefinitions)
      api->LispNameNumberW(definition.name, definition.code);
    return HRT_NORM;
  case HRT_MSG_UNLOAD:
    KeepUntilNextCall(api, nullptr, nullptr);
    for (const Definition& definition : kDefinitions)
      api->LispNameW(definition.name);
    return HRT_NORM;
  case HRT_MSG_INVOKE:
    return Serve(api, code);
  default:
    return HRT_ERROR;
  }
}
