# What the Windows build adds to the Linux one: the Windows API's version, and Wine, with a
# prefix of the build's own, to run the tests with.
add_compile_definitions(WIN32_LEAN_AND_MEAN NOMINMAX UNICODE _UNICODE _WIN32_WINNT=0x0A00)

set(BANKOLT_WINEPREFIX ${PROJECT_BINARY_DIR}/wineprefix)
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_COMMAND} -E env BANKOLT_WINEPREFIX=${BANKOLT_WINEPREFIX}
                                  ${PROJECT_SOURCE_DIR}/tests/windows/wine-run.sh)

# Programs without Qt carry the C and C++ runtimes in themselves: one file, copied anywhere.
function(bankolt_windows_standalone target)
  target_link_options(${target} PRIVATE -static)
endfunction()

# The version resource, the manifest and, for the window program, the icon, inside the .exe.
function(bankolt_windows_resources target description)
  set(BANKOLT_RC_NAME ${target})
  set(BANKOLT_RC_DESCRIPTION "${description}")
  set(BANKOLT_VERSION_QUAD ${PROJECT_VERSION}.0)
  set(dir ${PROJECT_BINARY_DIR}/windows/${target})
  set(BANKOLT_MANIFEST ${dir}/${target}.manifest)
  get_target_property(gui ${target} WIN32_EXECUTABLE)
  if(gui)
    # The first icon is the one Explorer, the Start menu and the taskbar show.
    set(BANKOLT_RC_ICON "1 ICON \"${PROJECT_SOURCE_DIR}/assets/window.ico\"")
  else()
    set(BANKOLT_RC_ICON "")
  endif()
  configure_file(${PROJECT_SOURCE_DIR}/assets/windows/bankolt.manifest ${BANKOLT_MANIFEST} @ONLY)
  configure_file(${PROJECT_SOURCE_DIR}/assets/windows/bankolt.rc.in ${dir}/${target}.rc @ONLY)
  target_sources(${target} PRIVATE ${dir}/${target}.rc)
  # windres reads these too; a change to either remakes the resources.
  set_source_files_properties(${dir}/${target}.rc TARGET_DIRECTORY ${target} PROPERTIES
    OBJECT_DEPENDS "${BANKOLT_MANIFEST};${PROJECT_SOURCE_DIR}/assets/window.ico")
endfunction()

# What the window program needs beside it, in the build as in the package: Qt's libraries and
# Windows platform plugin, and the MinGW runtime Qt's libraries were linked with.
function(bankolt_windows_runtime_files out_libraries out_platforms out_styles out_imageformats)
  set(libraries $<TARGET_FILE:Qt6::Core> $<TARGET_FILE:Qt6::Gui> $<TARGET_FILE:Qt6::Widgets>)
  # Where the compiler keeps them: it answers with the bare name for one it does not have.
  foreach(name libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${name} OUTPUT_VARIABLE path
                    OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT IS_ABSOLUTE "${path}")
      message(FATAL_ERROR "The MinGW runtime library ${name} is missing")
    endif()
    list(APPEND libraries ${path})
  endforeach()
  set(styles "")
  if(TARGET Qt6::QWindowsVistaStylePlugin)
    set(styles $<TARGET_FILE:Qt6::QWindowsVistaStylePlugin>)
  endif()
  set(${out_libraries} ${libraries} PARENT_SCOPE)
  set(${out_platforms} $<TARGET_FILE:Qt6::QWindowsIntegrationPlugin> PARENT_SCOPE)
  set(${out_styles} ${styles} PARENT_SCOPE)
  # The window and tray icons are .ico files, which Qt reads through a plugin.
  set(${out_imageformats} $<TARGET_FILE:Qt6::QICOPlugin> PARENT_SCOPE)
endfunction()

# After every target is made: the resources, a console-less window program with Qt beside it,
# a stand-alone bankolt-check, and the Windows install layout (one folder, as Windows users know
# it) in place of the Linux one.
function(bankolt_windows_finish)
  bankolt_windows_standalone(bankolt-check)
  bankolt_windows_resources(bankolt-check "Проверка номера купюры в 1000 рублей из командной строки")
  if(NOT TARGET bankolt)
    return()
  endif()
  set_target_properties(bankolt PROPERTIES WIN32_EXECUTABLE TRUE)
  bankolt_windows_resources(bankolt "Проверка номера купюры в 1000 рублей")
  bankolt_windows_runtime_files(libraries platforms styles imageformats)
  # Made with every build (a custom target: a command attached to bankolt would have to be
  # declared where bankolt is).
  set(copy_styles "")
  if(styles)
    set(copy_styles COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/styles
                    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${styles} ${PROJECT_BINARY_DIR}/styles)
    install(FILES ${styles} DESTINATION styles)
  endif()
  # Qt's own words in Russian (the fields' edit menu), as on Linux: the translation of the very
  # Qt version built, found through qt.conf in the program's folder.
  set(translation /usr/share/qt6/translations/qtbase_ru.qm)
  if(NOT EXISTS ${translation})
    message(FATAL_ERROR "Qt's Russian translation is missing: ${translation} (qt6-translations-l10n)")
  endif()
  set(qt_conf ${PROJECT_SOURCE_DIR}/assets/windows/qt.conf)
  add_custom_target(bankolt_windows_runtime ALL
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/translations
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${translation} ${PROJECT_BINARY_DIR}/translations
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${qt_conf} ${PROJECT_BINARY_DIR}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${libraries} ${PROJECT_BINARY_DIR}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/platforms ${PROJECT_BINARY_DIR}/imageformats
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${platforms} ${PROJECT_BINARY_DIR}/platforms
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${imageformats} ${PROJECT_BINARY_DIR}/imageformats
    ${copy_styles}
    VERBATIM)
  add_dependencies(bankolt bankolt_windows_runtime)
  install(TARGETS bankolt bankolt-check RUNTIME DESTINATION .)
  install(FILES ${PROJECT_SOURCE_DIR}/assets/help.htm ${qt_conf} ${libraries} DESTINATION .)
  install(FILES ${translation} DESTINATION translations)
  install(FILES ${platforms} DESTINATION platforms)
  install(FILES ${imageformats} DESTINATION imageformats)
endfunction()
