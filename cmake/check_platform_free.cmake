# Fails when a source in FOLDER includes a desktop-platform header (GTK, GDK, GLib, WebKit, libsoup,
# fontconfig, Pango, cairo) or reaches into src/platform or src/lib, naming each such line. Command
# code stays free of them so that another desktop backend needs no change there.
#   cmake -DFOLDER=<folder> -DSTAMP=<file written on success> -P check_platform_free.cmake
file(GLOB sources "${FOLDER}/*.cpp" "${FOLDER}/*.hpp")
set(platform_include
    "^[ \t]*#[ \t]*include[ \t]*[<\"](gtk/|gdk/|gdk-pixbuf/|glib|gio/|gobject/|webkit|libsoup/|jsc/|fontconfig/|pango/|cairo|platform/|lib/)")
set(offences "")
foreach(source IN LISTS sources)
  file(STRINGS "${source}" lines REGEX "${platform_include}")
  foreach(line IN LISTS lines)
    string(APPEND offences "\n  ${source}: ${line}")
  endforeach()
endforeach()
if(offences)
  message(FATAL_ERROR "Platform headers in ${FOLDER}, which must build without them:${offences}")
endif()
file(WRITE "${STAMP}" "")
