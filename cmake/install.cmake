# Installing Tandor as a desktop game (`cmake --install`), and its Debian
# package (`make package`, through CPack).
#
#   <prefix>/bin/tandor
#   <prefix>/share/tandor/...                          the text assets
#   <prefix>/share/applications/<id>.desktop           the menu entry
#   <prefix>/share/icons/hicolor/<n>x<n>/apps/<id>.png  the icon, 48 to 512 px
#   <prefix>/share/metainfo/<id>.metainfo.xml           AppStream metadata
#   <prefix>/share/man/man6/tandor.6
#
# The game finds its assets from its own place (../share/tandor from the
# binary's folder), so nothing of the build or source tree is compiled in.
include(GNUInstallDirs)

# The build tree's programs find the assets beside themselves, the way the
# installed one finds them beside its bin folder.
function(tandor_assets_beside target)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E create_symlink ${CMAKE_SOURCE_DIR}/assets
            $<TARGET_FILE_DIR:${target}>/assets
    VERBATIM)
endfunction()
tandor_assets_beside(tandor)

install(TARGETS tandor RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/tandor)

set(TANDOR_PACKAGING_OUT ${CMAKE_BINARY_DIR}/packaging)
configure_file(${CMAKE_SOURCE_DIR}/packaging/tandor.desktop.in
               ${TANDOR_PACKAGING_OUT}/${TANDOR_APP_ID}.desktop @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/packaging/tandor.metainfo.xml.in
               ${TANDOR_PACKAGING_OUT}/${TANDOR_APP_ID}.metainfo.xml @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/packaging/tandor.6.in ${TANDOR_PACKAGING_OUT}/tandor.6 @ONLY)
install(FILES ${TANDOR_PACKAGING_OUT}/${TANDOR_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${TANDOR_PACKAGING_OUT}/${TANDOR_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${TANDOR_PACKAGING_OUT}/tandor.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

# The icon is drawn by the game's own artwork code, at build time.
if(TARGET tandor_sdl)
  set(TANDOR_ICON_SIZES 48 64 128 256 512)
  add_executable(tandor_icons ${CMAKE_SOURCE_DIR}/packaging/icon_tool.cpp)
  target_link_libraries(tandor_icons PRIVATE tandor_sdl)
  set(icon_dir ${TANDOR_PACKAGING_OUT}/icons)
  set(icon_pngs)
  foreach(size IN LISTS TANDOR_ICON_SIZES)
    list(APPEND icon_pngs ${icon_dir}/${size}.png)
    install(FILES ${icon_dir}/${size}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
            RENAME ${TANDOR_APP_ID}.png)
  endforeach()
  add_custom_command(OUTPUT ${icon_pngs}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${icon_dir}
    COMMAND tandor_icons ${icon_dir} ${TANDOR_ICON_SIZES}
    DEPENDS tandor_icons
    COMMENT "Drawing the application icon"
    VERBATIM)
  add_custom_target(tandor_icon_pngs ALL DEPENDS ${icon_pngs})
  add_dependencies(tandor tandor_icon_pngs)
endif()

# The Debian package: `cpack -G DEB` in the build folder (`make package`).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tandor)
set(CPACK_PACKAGE_VENDOR "The Tandor developers")
set(CPACK_PACKAGE_CONTACT "The Tandor developers <${TANDOR_SUPPORT_ADDRESS}>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "contract bridge for two hands, you against the computer")
# Lines of the Debian extended description, as they are shown.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
  "Tandor is contract bridge for two: you against the computer, board after"
  "board. Each player gets 13 cards and the other 26 lie between them as a"
  "stock with its top card face up. After the auction thirteen tricks are"
  "played for the stock under the contract's trumps, then the thirteen tricks"
  "that count."
  "Boards are scored as in bridge, in rounds of four. The computer plays at"
  "three levels, each with its own saved board and statistics. In English and"
  "in Traditional and Simplified Chinese.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Text is drawn with fonts found through fontconfig: DejaVu Sans for Latin
# text and the suit symbols, any CJK font for Chinese.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fontconfig, fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-wqy-microhei | fonts-noto-cjk")
include(CPack)

# The package built, unpacked into a temporary root and run from there. Not
# in the sanitizer build: its binary is not what ships (the sanitizers'
# runtime records where each source file was).
if(BUILD_TESTING AND NOT TANDOR_SANITIZE)
  add_test(NAME package_deb
           COMMAND sh ${CMAKE_SOURCE_DIR}/packaging/package_test.sh ${CMAKE_CPACK_COMMAND}
                   ${CMAKE_BINARY_DIR} ${CMAKE_SOURCE_DIR} ${TANDOR_APP_ID})
  set_tests_properties(package_deb PROPERTIES TIMEOUT 300 SKIP_RETURN_CODE 77)
endif()
