# Install rules: the program's files laid out the FHS way, under /usr/local by default and /usr in
# the Debian package.
#
#   bin/bankolt                     relative link to the program below
#   lib/bankolt/bankolt             the program; help.htm beside it is a link, since the help
#                                   command looks for the page in the program's own folder
#   share/bankolt/help.htm          the help page itself
#   share/applications, share/metainfo, share/icons/hicolor
#   share/man/man1                  the man pages, in English
#   share/man/ru/man1               bankolt-check's page in Russian, the language of its messages
include(GNUInstallDirs)

set(BANKOLT_APP_ID org.example.Bankolt)
# The date of the release that project() names; the menu, software centres and the man page show it.
set(BANKOLT_RELEASE_DATE 2026-12-13)
set(BANKOLT_PROGRAM_DIR lib/bankolt)
set(BANKOLT_DATA_DIR ${CMAKE_INSTALL_DATADIR}/bankolt)

set(linux_sources ${PROJECT_SOURCE_DIR}/assets/linux)
set(staged ${PROJECT_BINARY_DIR}/install-staging)
file(MAKE_DIRECTORY ${staged})

# Links are made here once and installed as links, so DESTDIR and the prefix need no special care.
function(bankolt_stage_link name target_dir link_dir)
  file(RELATIVE_PATH target /${link_dir} /${target_dir}/${name})
  file(MAKE_DIRECTORY ${staged}/${link_dir})
  file(CREATE_LINK ${target} ${staged}/${link_dir}/${name} SYMBOLIC)
endfunction()
bankolt_stage_link(bankolt ${BANKOLT_PROGRAM_DIR} ${CMAKE_INSTALL_BINDIR})
bankolt_stage_link(help.htm ${BANKOLT_DATA_DIR} ${BANKOLT_PROGRAM_DIR})

# Every library we link comes from the system's own folders: no search path of our own (Qt's
# project set-up would give the programs one relative to themselves).
set_target_properties(bankolt PROPERTIES INSTALL_RPATH "")
install(TARGETS bankolt RUNTIME DESTINATION ${BANKOLT_PROGRAM_DIR})
install(FILES ${staged}/${BANKOLT_PROGRAM_DIR}/help.htm DESTINATION ${BANKOLT_PROGRAM_DIR})
install(FILES ${staged}/${CMAKE_INSTALL_BINDIR}/bankolt DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/assets/help.htm DESTINATION ${BANKOLT_DATA_DIR})

# The command-line checker, where this tree has it.
set(BANKOLT_EXTRA_BINARIES "")
if(TARGET bankolt-check)
  set_target_properties(bankolt-check PROPERTIES INSTALL_RPATH "")
  install(TARGETS bankolt-check RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  set(BANKOLT_EXTRA_BINARIES "\n    <binary>bankolt-check</binary>")
endif()

install(FILES ${linux_sources}/${BANKOLT_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
configure_file(${linux_sources}/${BANKOLT_APP_ID}.metainfo.xml.in ${staged}/${BANKOLT_APP_ID}.metainfo.xml @ONLY)
install(FILES ${staged}/${BANKOLT_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/assets/icons/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)

# Man pages go out compressed, without a name or time stamp in the gzip header so that two builds
# give the same bytes. `folder` is the page's place under the man folder: man1 for the default
# (English) pages, ru/man1 for the Russian ones, which man shows in a Russian locale.
find_program(GZIP gzip REQUIRED)
function(bankolt_man_page source folder)
  get_filename_component(name ${source} NAME)
  string(REPLACE ".ru.1" ".1" name ${name})
  set(compressed ${staged}/${folder}/${name}.gz)
  file(MAKE_DIRECTORY ${staged}/${folder})
  add_custom_command(OUTPUT ${compressed}
                     COMMAND ${GZIP} -9 -n -c ${source} > ${compressed}
                     DEPENDS ${source}
                     COMMENT "Compressing the man page ${folder}/${name}"
                     VERBATIM)
  install(FILES ${compressed} DESTINATION ${CMAKE_INSTALL_MANDIR}/${folder})
  set_property(GLOBAL APPEND PROPERTY BANKOLT_MAN_PAGES ${compressed})
endfunction()
configure_file(${linux_sources}/bankolt.1.in ${staged}/bankolt.1 @ONLY)
bankolt_man_page(${staged}/bankolt.1 man1)
if(EXISTS ${PROJECT_SOURCE_DIR}/cli/bankolt-check.1)
  bankolt_man_page(${PROJECT_SOURCE_DIR}/cli/bankolt-check.1 man1)
  bankolt_man_page(${PROJECT_SOURCE_DIR}/cli/bankolt-check.ru.1 ru/man1)
endif()
get_property(compressed_man_pages GLOBAL PROPERTY BANKOLT_MAN_PAGES)
add_custom_target(bankolt_man_pages ALL DEPENDS ${compressed_man_pages})
