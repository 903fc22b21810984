; The Windows installer: for the user who runs it, without administrator rights, into
; %LOCALAPPDATA%\Programs\Bankolt, with a Start-menu shortcut and an uninstaller that takes
; everything away again. makensis gets VERSION, STAGE (the installed files) and OUTFILE.
; A 64-bit installer for the 64-bit program: it runs wherever the program can.
Target amd64-unicode
ManifestDPIAware true
RequestExecutionLevel user
SetCompressor /SOLID lzma

!include "MUI2.nsh"

Name "Bankolt ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\Bankolt"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Bankolt"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"

VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=1049 "ProductName" "Bankolt"
VIAddVersionKey /LANG=1049 "FileDescription" "Установка Bankolt ${VERSION}"
VIAddVersionKey /LANG=1049 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1049 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1049 "LegalCopyright" "Разработчики Bankolt, лицензия MIT"

!define MUI_ICON "${STAGE}\..\window.ico"
!define MUI_UNICON "${STAGE}\..\window.ico"
!define MUI_FINISHPAGE_RUN "$INSTDIR\bankolt.exe"
!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "Russian"

Section "Bankolt"
  SetShellVarContext current
  SetOutPath "$INSTDIR"
  File /r "${STAGE}\*.*"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  ; The program works in the folder it is started in: the shortcut starts it in its own.
  CreateShortcut "$SMPROGRAMS\Bankolt.lnk" "$INSTDIR\bankolt.exe" "" "$INSTDIR\bankolt.exe" 0 \
    SW_SHOWNORMAL "" "Проверка номера купюры в 1000 рублей"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "Bankolt"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "Разработчики Bankolt"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\bankolt.exe"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
  SetShellVarContext current
  Delete "$SMPROGRAMS\Bankolt.lnk"
  ; A working file a run that did not end left behind carries read-only, hidden and system.
  SetFileAttributes "$INSTDIR\1000.bas" NORMAL
  Delete "$INSTDIR\1000.bas"
  RMDir /r "$INSTDIR\platforms"
  RMDir /r "$INSTDIR\imageformats"
  RMDir /r "$INSTDIR\styles"
  RMDir /r "$INSTDIR\translations"
  Delete "$INSTDIR\*.exe"
  Delete "$INSTDIR\*.dll"
  Delete "$INSTDIR\help.htm"
  Delete "$INSTDIR\qt.conf"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd
