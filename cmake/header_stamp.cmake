# Run at build time: writes OUTPUT, the source file that holds the digest of every header under
# HEADER_ROOT. Only that one small file is compiled again when the digest changes.

file(GLOB_RECURSE headers RELATIVE ${HEADER_ROOT} ${HEADER_ROOT}/*.h)
foreach(header IN LISTS headers)
  file(SHA256 ${HEADER_ROOT}/${header} digest)
  string(APPEND listing "${header} ${digest}\n")
endforeach()
string(SHA256 stamp "${listing}")

file(WRITE ${OUTPUT} "#include \"engine/modules/module_image.h\"

std::string_view Engine::ModuleImage::HeaderStamp() { return \"${stamp}\"; }
")
