; Zelkora_setup.exe: installs zelkora.exe for all users under Program Files,
; or just for the user (/CurrentUser, and always without administrator
; rights) under the user's programs folder.
; makensis -DVERSION=1.2.3.45 -DPROGRAM=path\zelkora.exe -DLICENSE=path\LICENSE.txt
;          -DOUTFILE=path\Zelkora_setup.exe -DICON=path\main.ico
;          [-DSIGN=path/sign-release]   signs the uninstaller as it is made
;
; Exit codes, also in the README:
;   0  installed, upgraded or repaired
;   1  cancelled by the user
;   2  stopped: a file could not be written
;   3  Zelkora is running from the installation folder; nothing changed
;   4  a newer version is installed; nothing changed
;   5  the MSI package of Zelkora is installed; nothing changed
; A 64-bit setup for a 64-bit program: it sees the 64-bit Program Files
; and registry, and needs no 32-bit layer under it.
Target amd64-unicode
SetCompressor /SOLID lzma
ManifestDPIAware true

!ifndef VERSION | PROGRAM | LICENSE | OUTFILE | ICON
  !error "VERSION, PROGRAM, LICENSE, OUTFILE and ICON are required"
!endif

!define PRODUCT "Zelkora"
!define PUBLISHER "Zelkora"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Zelkora"
; Written by the MSI: its installation is its own to upgrade and remove.
!define MSI_KEY "Software\Zelkora\Setup"
!define EXIT_RUNNING 3
!define EXIT_NEWER 4
!define EXIT_MSI 5

; An administrator chooses (a page, or /AllUsers and /CurrentUser); anyone
; else installs just for themselves, and the entry goes under the user's
; own uninstall key.
!define MULTIUSER_EXECUTIONLEVEL Highest
!define MULTIUSER_MUI
!define MULTIUSER_INSTALLMODE_COMMANDLINE
!define MULTIUSER_INSTALLMODE_INSTDIR "${PRODUCT}"
!define MULTIUSER_USE_PROGRAMFILES64
!define MULTIUSER_INSTALLMODE_INSTDIR_REGISTRY_KEY "${UNINSTALL_KEY}"
!define MULTIUSER_INSTALLMODE_INSTDIR_REGISTRY_VALUENAME "InstallLocation"
!define MULTIUSER_INSTALLMODE_DEFAULT_REGISTRY_KEY "${UNINSTALL_KEY}"
!define MULTIUSER_INSTALLMODE_DEFAULT_REGISTRY_VALUENAME "InstallLocation"
!include "MultiUser.nsh"
!include "MUI2.nsh"
!include "FileFunc.nsh"
!include "LogicLib.nsh"
!include "WordFunc.nsh"

Name "${PRODUCT} ${VERSION}"
OutFile "${OUTFILE}"
BrandingText "${PRODUCT} ${VERSION}"
; A file that cannot be replaced stops the setup: never "installed" over
; the old program.
AllowSkipFiles off

!ifdef SIGN
  !uninstfinalize '"${SIGN}" "%1"'
!endif

VIProductVersion "${VERSION}"
VIFileVersion "${VERSION}"
VIAddVersionKey "ProductName" "${PRODUCT}"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "CompanyName" "${PUBLISHER}"
VIAddVersionKey "FileDescription" "${PRODUCT} setup"
VIAddVersionKey "LegalCopyright" "${PUBLISHER}"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
; No "Run Zelkora" on the last page: the setup may run elevated, and the
; program started from it would edit the administrator's variables, not the
; user's.
!insertmacro MULTIUSER_PAGE_INSTALLMODE
!define MUI_PAGE_CUSTOMFUNCTION_LEAVE DirectoryLeave
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
; The uninstaller asks whether the user's own settings go too; they stay
; unless that box is ticked.
!define MUI_COMPONENTSPAGE_NODESC
!insertmacro MUI_UNPAGE_COMPONENTS
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

; A running program's file cannot be opened for writing: the test that
; tells an installed copy in use, and no other instance, apart.
!macro IsRunning UN
Function ${UN}IsRunning
  Exch $0
  ClearErrors
  StrCpy $1 0
  ${If} ${FileExists} "$0\zelkora.exe"
    FileOpen $2 "$0\zelkora.exe" a
    ${If} ${Errors}
      StrCpy $1 1
    ${Else}
      FileClose $2
    ${EndIf}
  ${EndIf}
  Pop $0
  Push $1
FunctionEnd

; Asks until the program is closed; "false" on the stack when the user
; cancels or nobody can be asked.
Function ${UN}WaitUntilClosed
  Exch $0
  retry:
    Push $0
    Call ${UN}IsRunning
    Pop $1
    StrCmp $1 0 closed
    MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION \
      "Zelkora is running. Close it, then choose Retry.$\r$\n$\r$\n$0\zelkora.exe" /SD IDCANCEL IDRETRY retry
    StrCpy $0 false
    Goto done
  closed:
    StrCpy $0 true
  done:
  Exch $0
FunctionEnd
!macroend
!insertmacro IsRunning ""
!insertmacro IsRunning "un."

Function .onInit
  SetRegView 64
  ; The folder and the registry's side (SHCTX) of this installation.
  !insertmacro MULTIUSER_INIT
  ReadRegStr $0 HKLM "${MSI_KEY}" "Package"
  ${If} $0 != ""
    MessageBox MB_OK|MB_ICONSTOP "Zelkora is installed from its MSI package. Upgrade it with the newer MSI \
      (zelkora.msi), or remove it in Apps && features before running this setup." /SD IDOK
    SetErrorLevel ${EXIT_MSI}
    Quit
  ${EndIf}
  ; A newer version goes where the older one is (MULTIUSER_INIT found the
  ; folder); the same version repairs.
  ReadRegStr $0 SHCTX "${UNINSTALL_KEY}" "DisplayVersion"
  ${If} $0 != ""
    ${VersionCompare} $0 "${VERSION}" $1
    ${If} $1 == 1
      MessageBox MB_OK|MB_ICONSTOP "Zelkora $0 is installed, newer than ${VERSION}. To go back to ${VERSION}, \
        remove Zelkora in Apps && features first." /SD IDOK
      SetErrorLevel ${EXIT_NEWER}
      Quit
    ${EndIf}
  ${EndIf}
  Push $INSTDIR
  Call WaitUntilClosed
  Pop $0
  ${If} $0 != true
    SetErrorLevel ${EXIT_RUNNING}
    Quit
  ${EndIf}
FunctionEnd

; The folder chosen on the page may hold a running copy too.
Function DirectoryLeave
  Push $INSTDIR
  Call WaitUntilClosed
  Pop $0
  ${If} $0 != true
    Abort
  ${EndIf}
FunctionEnd

Section "${PRODUCT}" SecProgram
  SectionIn RO
  SetOutPath "$INSTDIR"
  File "/oname=zelkora.exe" "${PROGRAM}"
  File "/oname=LICENSE.txt" "${LICENSE}"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateShortCut "$SMPROGRAMS\${PRODUCT}.lnk" "$INSTDIR\zelkora.exe"

  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\zelkora.exe,0"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  ; The uninstaller is told which installation it removes: a user may have
  ; one of their own beside the machine's.
  StrCpy $1 /AllUsers
  StrCmp $MultiUser.InstallMode CurrentUser 0 +2
  StrCpy $1 /CurrentUser
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe" $1'
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" $1 /S'
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  IntFmt $0 "0x%08X" $0
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "EstimatedSize" "$0"
SectionEnd

Function un.onInit
  SetRegView 64
  !insertmacro MULTIUSER_UNINIT
  Push $INSTDIR
  Call un.WaitUntilClosed
  Pop $0
  ${If} $0 != true
    SetErrorLevel ${EXIT_RUNNING}
    Quit
  ${EndIf}
FunctionEnd

Section "un.${PRODUCT}" UnSecProgram
  SectionIn RO
  Delete "$SMPROGRAMS\${PRODUCT}.lnk"
  Delete "$INSTDIR\zelkora.exe"
  Delete "$INSTDIR\LICENSE.txt"
  Delete "$INSTDIR\uninstall.exe"
  ; Only when empty: a portable zelkora.ini or a history beside the program
  ; belongs to the user.
  RMDir "$INSTDIR"
  DeleteRegKey SHCTX "${UNINSTALL_KEY}"
SectionEnd

Section /o "un.My options and save history" UnSecUserData
  SetShellVarContext current
  DeleteRegKey HKCU "Software\Zelkora"
  RMDir /r "$LOCALAPPDATA\Zelkora\History"
  RMDir "$LOCALAPPDATA\Zelkora"
SectionEnd
