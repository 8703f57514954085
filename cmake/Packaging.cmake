# The Debian package, made by scripts/package.sh with CPack from what `cmake --install`
# puts in place: the program, its desktop entry, icon and AppStream metadata.

# The package holds only the program: installing must not first build every test.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME pennwick)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_CONTACT "Pennwick developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Plain Markdown notes in a folder you choose")
set(CPACK_PACKAGE_DESCRIPTION
    "Every note is a plain UTF-8 Markdown file in a folder you choose, with no
database and no private copy, so any other program can open the same notes.
One window shows the folder tree beside the notes of the chosen folder, as a
list or as a board of cards, and the open note in an editor that styles
Markdown as you type, or in a reading view.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION editors)
# The libraries the program links are found by dpkg-shlibdeps; Qt loads these plugins
# only at run time: the SVG icon, and TIFF and WebP pictures in notes.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6svg6, qt6-image-formats-plugins")
# The update check's HTTPS needs the certificate authorities. Links and the download
# open through xdg-open, which every desktop brings.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "ca-certificates")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "xdg-utils")

include(CPack)
