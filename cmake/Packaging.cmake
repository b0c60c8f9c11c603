# The Debian package (cpack -G DEB, or scripts/package.sh): qelt_VERSION_ARCH.deb installing
# below /usr. The libraries come from dpkg-shlibdeps; the fonts and image plugins qelt loads at
# run time are named here, since no program links them. The desktop database, MIME database and
# icon cache are refreshed by the dpkg triggers of the packages that own them.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME qelt)
set(CPACK_PACKAGE_VENDOR "qelt developers")
set(CPACK_PACKAGE_CONTACT "qelt developers <qelt@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Viewer and converter for Jw_cad drawing files")
set(CPACK_PACKAGE_DESCRIPTION
    "qelt shows Jw_cad drawings and figures (JWW, JWS, JWC, JWK) with their layers, texts and \
images, and qelt-convert turns them into PNG, SVG and PDF without a window. File managers show \
thumbnails of the drawings and open them in qelt.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "fonts-ipafont-gothic, fonts-ipafont-mincho, qt6-image-formats-plugins")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "shared-mime-info, desktop-file-utils, hicolor-icon-theme")
# Only what `cmake --install` puts below the prefix; the build's test programs are not installed.
set(CPACK_STRIP_FILES ON)
include(CPack)
