# Debug information stays compressed in objects and programs. Every test program links the whole
# client, so uncompressed a build folder takes about twice the disk (8 GB instead of 5 by default);
# gdb, addr2line and the sanitizers' stack traces read the compressed sections as they are.
if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  add_compile_options(-gz)
  add_link_options(-gz)
endif()
