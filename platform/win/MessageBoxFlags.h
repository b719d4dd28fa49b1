#pragma once

// Message-box request flags and answer codes with their Windows values. Callers
// across the program (and add-ons) ask for boxes with these numbers, so the
// values themselves are the contract; the Linux side maps them to Qt buttons.

// Buttons: the low four bits.
inline constexpr int MB_OK = 0x00000000;
inline constexpr int MB_OKCANCEL = 0x00000001;
inline constexpr int MB_ABORTRETRYIGNORE = 0x00000002;
inline constexpr int MB_YESNOCANCEL = 0x00000003;
inline constexpr int MB_YESNO = 0x00000004;
inline constexpr int MB_RETRYCANCEL = 0x00000005;
inline constexpr int MB_CANCELTRYCONTINUE = 0x00000006;
// Not a Windows value: the program's own Save, Discard, Cancel set.
inline constexpr int MB_SAVEDISCARDCANCEL = 0x00000009;
inline constexpr int MB_TYPEMASK = 0x0000000F;

// Icon: the next four bits.
inline constexpr int MB_ICONHAND = 0x00000010;
inline constexpr int MB_ICONSTOP = MB_ICONHAND;
inline constexpr int MB_ICONERROR = MB_ICONHAND;
inline constexpr int MB_ICONQUESTION = 0x00000020;
inline constexpr int MB_ICONEXCLAMATION = 0x00000030;
inline constexpr int MB_ICONWARNING = MB_ICONEXCLAMATION;
inline constexpr int MB_ICONASTERISK = 0x00000040;
inline constexpr int MB_ICONINFORMATION = MB_ICONASTERISK;
inline constexpr int MB_ICONMASK = 0x000000F0;

// Default-button and modality bits: accepted and ignored on Linux.
inline constexpr int MB_DEFBUTTON1 = 0x00000000;
inline constexpr int MB_DEFBUTTON2 = 0x00000100;
inline constexpr int MB_DEFBUTTON3 = 0x00000200;
inline constexpr int MB_DEFMASK = 0x00000F00;
inline constexpr int MB_APPLMODAL = 0x00000000;
inline constexpr int MB_SYSTEMMODAL = 0x00001000;
inline constexpr int MB_TASKMODAL = 0x00002000;
inline constexpr int MB_MODEMASK = 0x00003000;
inline constexpr int MB_SETFOREGROUND = 0x00010000;
inline constexpr int MB_TOPMOST = 0x00040000;

// Answer codes.
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDABORT = 3;
inline constexpr int IDRETRY = 4;
inline constexpr int IDIGNORE = 5;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;
