# Puts the page together in SITE from the linked program in RAW (the
# kosmora-web .js, .wasm and .data files), the page's own files in WEB and
# the icons in ICONS:
#   kosmora-web-HASH.js/.wasm/.data  the program's files, each named with
#                                    the start of its content's SHA-256, so
#                                    that a page kept by a browser or a
#                                    proxy never meets another build's file
#   index.html                       names exactly those files
#   sw.js                            the service worker, its cache named for
#                                    this build (the hash of all its files)
#   manifest.webmanifest, icons      what installs the page as an app
# Files of earlier builds are removed. Run by the build (cmake -P).
foreach(var RAW SITE WEB ICONS)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "web_site.cmake: ${var} is not set")
  endif()
endforeach()

file(MAKE_DIRECTORY ${SITE})
file(GLOB old_files ${SITE}/kosmora-web-* ${SITE}/kosmora-web.*)
set(site_hashes "")
foreach(ext js wasm data)
  file(SHA256 ${RAW}/kosmora-web.${ext} hash)
  string(SUBSTRING ${hash} 0 16 hash)
  set(name_${ext} kosmora-web-${hash}.${ext})
  list(REMOVE_ITEM old_files ${SITE}/${name_${ext}})
  if(NOT EXISTS ${SITE}/${name_${ext}})
    file(COPY_FILE ${RAW}/kosmora-web.${ext} ${SITE}/${name_${ext}})
  endif()
  string(APPEND site_hashes "${hash}\n")
endforeach()
if(old_files)
  file(REMOVE ${old_files})
endif()

set(icons kosmora-48.png kosmora-256.png kosmora.svg)
foreach(icon ${icons})
  file(COPY_FILE ${ICONS}/${icon} ${SITE}/${icon} ONLY_IF_DIFFERENT)
endforeach()
file(COPY_FILE ${WEB}/manifest.webmanifest ${SITE}/manifest.webmanifest ONLY_IF_DIFFERENT)

set(KOSMORA_WEB_JS ${name_js})
set(KOSMORA_WEB_WASM ${name_wasm})
set(KOSMORA_WEB_DATA ${name_data})
configure_file(${WEB}/index.html ${SITE}/index.html @ONLY)

# The build's version: every file the service worker keeps, by content.
set(kept index.html ${name_js} ${name_wasm} ${name_data} manifest.webmanifest ${icons})
set(KOSMORA_SITE_FILES "")
foreach(file ${kept})
  file(SHA256 ${SITE}/${file} hash)
  string(APPEND site_hashes "${hash} ${file}\n")
  string(APPEND KOSMORA_SITE_FILES "  '${file}',\n")
endforeach()
file(SHA256 ${WEB}/sw.js hash)
string(APPEND site_hashes "${hash} sw.js\n")
string(SHA256 KOSMORA_SITE_VERSION "${site_hashes}")
string(SUBSTRING ${KOSMORA_SITE_VERSION} 0 16 KOSMORA_SITE_VERSION)
configure_file(${WEB}/sw.js ${SITE}/sw.js @ONLY)
