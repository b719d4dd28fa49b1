#!/usr/bin/env python3
"""Writes platform/tables/sysvar_table.def from the variable list (sysvars.tsv).

Run by hand when the list changes; the build never runs it. The .def file it
writes is the checked-in source of truth, so any later correction is made in
the .def (or here and re-generated), never in a consumer.

usage: generate_sysvar_table.py <sysvars.tsv> <output .def>
"""
import sys

TYPES = {
    # tsv type: (C++ type, SysVarType enumerator)
    'short': ('short', 'Short'),
    'OdString': ('OdString', 'String'),
    'bool': ('bool', 'Bool'),
    'long': ('int32_t', 'Long'),
    'double': ('double', 'Double'),
    'unsigned long': ('uint32_t', 'UnsignedLong'),
    'OdGePoint2d': ('OdGePoint2d', 'Point2d'),
    'OdGePoint3d': ('OdGePoint3d', 'Point3d'),
    'OdGeVector3d': ('OdGeVector3d', 'Vector3d'),
    'OdDbObjectId': ('OdDbObjectId', 'ObjectId'),
    'OdCodePageId': ('OdCodePageId', 'CodePage'),
    'OdDbDate': ('OdDbDate', 'Date'),
    'signed char': ('signed char', 'SignedChar'),
    'OdDb::LineWeight': ('OdDb::LineWeight', 'LineWeight'),
    'OdDb::ProxyImage': ('OdDb::ProxyImage', 'ProxyImage'),
}

FAMILIES = {
    'document': ('Document', 'SYSVAR_DOCUMENT'),
    'platform': ('Platform', 'SYSVAR_PLATFORM'),
    'mirrored': ('Mirrored', 'SYSVAR_MIRRORED'),
    'application': ('Application', 'SYSVAR_APPLICATION'),
    'later-setting': ('Later', 'SYSVAR_APPLICATION'),
    'state': ('State', 'SYSVAR_APPLICATION'),
    'expert': ('Expert', 'SYSVAR_APPLICATION'),
    'folder': ('Folder', 'SYSVAR_APPLICATION'),
}

PROFILE = {'saved': 'Saved', 'loaded': 'Loaded', 'no': 'No'}

# Getters that answer a value function instead of the stored member.
COMPUTED_APPLICATION = {
    'DCTCUST', 'DCTMAIN', 'DIMFIT', 'FONTMAP', 'MTEXTED', 'OSNAPHATCH', 'SELECTBOX',
    'ACADPREFIX', 'ACTDB', 'CDATE', 'CLEANSCREENSTATE', 'CPROFILE', 'LOCALE',
    'MEMORYSIZE', 'MYDOCUMENTSPREFIX', 'OPMSTATE', 'PLATFORM', 'REFEDITNAME',
    'ROAMABLEROOTPREFIX', 'SCREENSIZE', 'TEMPPREFIX', 'VPMAXIMIZEDSTATE', 'CLISTATE',
    'PRODUCT', 'PROGRAM'}
# Setters written by hand (no SetValue instance, no record under their own id).
HAND_WRITTEN_APPLICATION = {
    'ACTDB', 'DCTCUST', 'DCTMAIN', 'DIMFIT', 'FONTMAP', 'MTEXTED', 'OSNAPHATCH',
    'REFEDITNAME', 'SELECTBOX'}
# Document-held and platform-defined rows whose database accessors are special.
COMPUTED_DATABASE = {'CMDACTIVE', 'CMDNAMES', 'OPENFORMATVERSION', 'PREVCMD', 'DWGNAME',
                     'DWGPREFIX', 'DWGTITLED', 'GRIDMODE', 'SNAPMODE'}
HAND_WRITTEN_DATABASE = {'ERRNO', 'DBMOD', 'UNDOCTL', 'DIASTAT'}


def cpp_default(text, cpp_type, kind):
    if text == '\u2014':
        return '{}'
    if kind == 'String':
        assert text.startswith('"') and text.endswith('"'), text
        return 'u' + text
    if kind == 'Point2d':
        x, y = text.strip('()').split(',')
        return 'OdGePoint2d(%s, %s)' % (x.strip(), y.strip())
    if kind == 'Point3d':
        x, y, z = text.strip('()').split(',')
        return 'OdGePoint3d(%s, %s, %s)' % (x.strip(), y.strip(), z.strip())
    if kind in ('LineWeight', 'ProxyImage'):
        return 'static_cast<%s>(%s)' % (cpp_type, text)
    if kind == 'Bool':
        assert text in ('true', 'false'), text
        return text
    if kind == 'UnsignedLong':
        return text + 'u'
    float(text)
    return text


def bounds(rule, args, kind):
    if rule != 'IsInRange':
        return '0', '0'
    lo, hi = [a.strip() for a in args.split(' to ')]
    if kind == 'Double' and '.' not in lo:
        lo += '.0'
    if kind == 'Double' and '.' not in hi:
        hi += '.0'
    return lo, hi


def main():
    source, target = sys.argv[1], sys.argv[2]
    lines = open(source, encoding='utf-8').read().split('\n')
    header = lines[0].split('\t')
    assert header[:9] == ['id', 'name', 'family', 'type', 'read_only', 'default', 'profile',
                          'rule', 'rule_args'], header
    rows = []
    for line in lines[1:]:
        if not line:
            continue
        f = line.split('\t')
        ident, name, family, vtype, ro, default, profile, rule, args = f[:9]
        # The variable at 0x10BE is RE_INIT everywhere but in the dictionary,
        # whose builder re-keys the entry to "RE-INIT".
        if name == 'RE-INIT':
            name = 'RE_INIT'
        cpp_type, kind = TYPES[vtype]
        fam, macro = FAMILIES[family]
        if fam in ('Document', 'Platform'):
            accessor = ('HandWritten' if name in HAND_WRITTEN_DATABASE else
                        'Computed' if name in COMPUTED_DATABASE else 'Plain')
        else:
            accessor = ('HandWritten' if name in HAND_WRITTEN_APPLICATION else
                        'Computed' if name in COMPUTED_APPLICATION else 'Plain')
        lo, hi = bounds(rule, args, kind)
        rows.append(dict(
            macro=macro, id=ident, name='"%s"' % name, ident=name.replace('-', '_'),
            family=fam, type=cpp_type, kind=kind, ro='true' if ro == 'yes' else 'false',
            default=cpp_default(default, cpp_type, kind), profile=PROFILE[profile],
            rule=rule or 'NoRule', lo=lo, hi=hi, accessor=accessor,
            mirrored='true' if fam == 'Mirrored' else 'false'))

    # Checks against the counts the variable machinery relies on.
    count = lambda pred: sum(1 for r in rows if pred(r))
    assert len(rows) == 422
    assert count(lambda r: r['family'] == 'Document') == 33
    assert count(lambda r: r['family'] == 'Platform') == 32
    assert count(lambda r: r['family'] == 'Mirrored') == 50
    assert count(lambda r: r['macro'] == 'SYSVAR_APPLICATION') == 307
    assert len({r['id'] for r in rows}) == 422
    assert len({r['name'].lower() for r in rows}) == 422
    assert count(lambda r: r['accessor'] == 'HandWritten' and r['macro'] != 'SYSVAR_DOCUMENT') == 9
    assert count(lambda r: r['accessor'] != 'Plain' and r['macro'] in
                 ('SYSVAR_MIRRORED', 'SYSVAR_APPLICATION')) == 25
    rules = {}
    for r in rows:
        rules[r['rule']] = rules.get(r['rule'], 0) + 1
    assert rules == {'NoRule': 65, 'IsAlwaysValid': 102, 'IsInRange': 232, 'IsNonNegative': 6,
                     'IsBoolean': 14, 'IsValidAcisVersion': 1, 'IsValidLineWeight': 1,
                     'IsValidFolder': 1}, rules

    widths = {}
    cols = ['id', 'name', 'ident', 'family', 'type', 'kind', 'ro', 'default', 'profile',
            'rule', 'lo', 'hi', 'accessor', 'mirrored']
    for c in cols:
        widths[c] = max(len(r[c]) for r in rows)

    out = [PREAMBLE]
    previous = None
    for r in rows:
        if r['macro'] != previous:
            out.append('\n' + SECTION[r['macro']])
            previous = r['macro']
        cells = [r[c] + ',' for c in cols[:-1]] + [r['mirrored']]
        padded = ' '.join(cell.ljust(widths[c] + 1) for cell, c in zip(cells[:-1], cols))
        out.append('%s(%s %s)' % (r['macro'].ljust(18), padded, cells[-1]))
    out.append(POSTAMBLE)
    open(target, 'w', encoding='utf-8').write('\n'.join(out) + '\n')


PREAMBLE = r'''// The system-variable table: one row per variable object the program keeps.
//
// Generated once by platform/tables/generate_sysvar_table.py and then kept by
// hand: this file is the source of truth. Every family that repeats the
// variables (ids, members, getters and setters, installers, profile lists,
// undo replay cases, tests) is an expansion of these rows; nothing copies
// them by hand.
//
// ROW ORDER MATTERS and must never be sorted: document-held (0x1002-0x1022),
// platform-defined (0x1158-0x1189), mirrored (0x118C-0x11BD, the declaration
// order of the platform's host-services accessors and fields), then the
// application and state variables (0x1023-0x1157). Within each block ids
// ascend row by row. The host services hold their members in this order
// (mirrored first); the database interface declares its platform-defined
// pairs before its document-held ones, so it expands those two macros in
// that order. Ids are data: never computed from names.
//
// Usage: define the row macro(s) you need, then #include this file. No
// include guard; every macro gets an empty default and is #undef'd at the
// end. The family macros fall back to the wider ones:
//   SYSVAR                    every row
//     SYSVAR_DATABASE         rows held by the drawing-database object
//       SYSVAR_DOCUMENT       33 document-held variables (the program's own)
//       SYSVAR_PLATFORM       32 variables whose names the platform defines
//     SYSVAR_HOST             rows held by the host-application services
//       SYSVAR_MIRRORED       50 also kept in the platform's host-services fields
//       SYSVAR_APPLICATION    307 application, later, state, expert and folder variables
//
// Columns (every row macro takes the same fourteen):
//   ID        16-bit variable id, also the opcode of its undo records
//   NAME      narrow string literal, the name with its exact case; the
//             profile key and the name a refused value reports ("RE_INIT";
//             only the dictionary spells that one "RE-INIT"). For a UTF-16
//             literal write u"" NAME.
//   IDENT     identifier fragment, always used behind a prefix
//             (getIDENT, setIDENT, m_IDENT, SysVarId::kIDENT); may start
//             with a digit
//   FAMILY    Document, Platform, Mirrored, Application, Later, State,
//             Expert or Folder (a SysVarFamily enumerator)
//   TYPE      the C++ value type (long is int32_t, unsigned long uint32_t)
//   KIND      the SysVarType enumerator of TYPE (sysvars/SysVarTypes.h)
//   READONLY  true when the dictionary entry has no setter
//   DEFAULT   C++ expression of the default, to be read as
//             SysVarDefault<TYPE>(DEFAULT); {} where the program keeps no
//             value of its own (platform-defined rows)
//   PROFILE   Saved, Loaded or No (a SysVarProfile enumerator)
//   RULE      validity rule of the setter slot: IsAlwaysValid, IsInRange,
//             IsNonNegative, IsBoolean, IsValidAcisVersion,
//             IsValidLineWeight, IsValidFolder; NoRule for database rows
//   LO, HI    inclusive bounds of IsInRange as literals, read as
//             static_cast<TYPE>(LO); else 0
//   ACCESSOR  Plain (member getter, generated setter), Computed (getter
//             answers a value function; setter generated or kept by the
//             platform), HandWritten (setter, and for application rows the
//             getter too, written by hand; no record under its own id)
//   MIRRORED  true for the 50 rows with a field in the platform's host
//             services

#ifndef SYSVAR
#define SYSVAR(ID, NAME, IDENT, FAMILY, TYPE, KIND, READONLY, DEFAULT, PROFILE, RULE, LO, HI, ACCESSOR, MIRRORED)
#endif
#ifndef SYSVAR_DATABASE
#define SYSVAR_DATABASE(...) SYSVAR(__VA_ARGS__)
#endif
#ifndef SYSVAR_HOST
#define SYSVAR_HOST(...) SYSVAR(__VA_ARGS__)
#endif
#ifndef SYSVAR_DOCUMENT
#define SYSVAR_DOCUMENT(...) SYSVAR_DATABASE(__VA_ARGS__)
#endif
#ifndef SYSVAR_PLATFORM
#define SYSVAR_PLATFORM(...) SYSVAR_DATABASE(__VA_ARGS__)
#endif
#ifndef SYSVAR_MIRRORED
#define SYSVAR_MIRRORED(...) SYSVAR_HOST(__VA_ARGS__)
#endif
#ifndef SYSVAR_APPLICATION
#define SYSVAR_APPLICATION(...) SYSVAR_HOST(__VA_ARGS__)
#endif'''

SECTION = {
    'SYSVAR_DOCUMENT': '// Document-held: ERRNO, the other 16 writable ones, then the 16 read-only ones (UNDOCTL .. DBMOD).',
    'SYSVAR_PLATFORM': '// Platform-defined: ids 0x115F-0x1161, 0x1165-0x1169, 0x1175-0x1178 (0x1176-0x1178 are UCS undo\n// opcodes), 0x1182, 0x1184-0x1188 and 0x118A-0x118B carry no variable.',
    'SYSVAR_MIRRORED': '// Mirrored: in the platform host services\' declaration order.',
    'SYSVAR_APPLICATION': '// Application (0x1023-0x1119), later (0x111A-0x111F), state (0x1121-0x1157 with EXPERT\n// and the folder variables); 0x1120 and 0x113A carry no variable.',
}

POSTAMBLE = r'''
#undef SYSVAR
#undef SYSVAR_DATABASE
#undef SYSVAR_HOST
#undef SYSVAR_DOCUMENT
#undef SYSVAR_PLATFORM
#undef SYSVAR_MIRRORED
#undef SYSVAR_APPLICATION'''

if __name__ == '__main__':
    main()
