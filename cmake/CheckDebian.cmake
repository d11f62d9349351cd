# cmake -DSOURCE_DIR=... -DVERSION=... -DHOMEPAGE=... -DBUG_URL=... -DMAINTAINER=...
#       -P cmake/CheckDebian.cmake
# debian/ cannot read CMake's values: this checks that it states the same
# version, home page, bug address and maintainer as CMakeLists.txt, and that
# the AppStream file's latest release is this version.
set(failures 0)
function(expect file regex want what)
  file(READ "${SOURCE_DIR}/${file}" text)
  if(NOT text MATCHES "${regex}")
    message(SEND_ERROR "${file}: no ${what}")
  elseif(NOT CMAKE_MATCH_1 STREQUAL want)
    message(SEND_ERROR "${file}: ${what} is \"${CMAKE_MATCH_1}\", CMakeLists.txt says \"${want}\"")
  endif()
endfunction()

expect(debian/control "\nHomepage: ([^\n]*)" "${HOMEPAGE}" "Homepage")
expect(debian/control "\nMaintainer: ([^\n]*)" "${MAINTAINER}" "Maintainer")
expect(debian/copyright "\nSource: ([^\n]*)" "${HOMEPAGE}" "Source")
expect(debian/changelog "^tyvok \\(([^)]*)\\)" "${VERSION}" "version on the first line")
expect(debian/changelog "\n -- ([^>]*>)  " "${MAINTAINER}" "maintainer of the latest entry")
expect(debian/upstream/metadata "Bug-Database: ([^\n]*)" "${BUG_URL}" "Bug-Database")
expect(debian/upstream/metadata "Repository-Browse: ([^\n]*)" "${HOMEPAGE}" "Repository-Browse")
expect(dist/io.github.tyvok.Tyvok.metainfo.xml.in "<release version=\"([^\"]*)\"" "${VERSION}" "latest release")
expect(NEWS "^[^\n]*([0-9]+\\.[0-9]+\\.[0-9]+)" "${VERSION}" "version in the first line")
