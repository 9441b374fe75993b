// stb's PNG writer, compiled once for the browser build: the desktop links the system's libstb,
// which has no browser build.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb_image_write.h>
