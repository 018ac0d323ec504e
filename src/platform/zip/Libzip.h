#pragma once
// libzip's header, included only through here. Its archive type is "struct zip", which would clash
// with this layer's namespace of the same name in one translation unit; the struct is opaque, so it
// is given another name while the header is read (the C functions do not depend on it).

#define zip teravo_libzip_archive
#include <zip.h>
#undef zip
