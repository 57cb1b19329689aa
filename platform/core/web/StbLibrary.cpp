// The desktop links the stb implementations from Debian's libstb; the browser build compiles
// them here from the same headers. Images are read from memory, and only in the two formats
// a glTF model may hold (PNG and JPEG): the decoders of the others would only add to the
// download.
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>
