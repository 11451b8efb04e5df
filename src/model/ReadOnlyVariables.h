#pragma once
// The variables Windows sets for each process from the machine and the
// logon rather than from the environment keys: shown read-only beside the
// keys' own, so that references to them resolve as they will at run time.
#include <initializer_list>
#include <string_view>

namespace zelkora {

inline constexpr std::initializer_list<std::u16string_view> kSystemReadOnlyVariables{
    u"ALLUSERSPROFILE", u"CLIENTNAME",   u"CommonProgramFiles", u"CommonProgramFiles(x86)",
    u"COMPUTERNAME",    u"ProgramFiles", u"ProgramFiles(x86)",  u"ProgramW6432",
    u"SystemDrive",     u"SystemRoot",   u"PUBLIC",             u"ProgramData"};
inline constexpr std::initializer_list<std::u16string_view> kUserReadOnlyVariables{
    u"APPDATA", u"HOMEDRIVE", u"HOMEPATH", u"LOGONSERVER", u"LOCALAPPDATA",
    u"SESSIONNAME", u"USERDOMAIN", u"USERNAME", u"USERPROFILE"};

}  // namespace zelkora
