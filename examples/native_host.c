/* A native host of vellis.so, as short as one can be: it loads the module,
 * asks it for the picture of one document, reads the picture's size and
 * frees both blocks through the module.
 *
 *   cc -o native_host native_host.c -ldl
 *   ./native_host ./vellis.so README.md
 *
 * On Linux the module hands a picture over as two blocks, a 40-byte
 * BITMAPINFOHEADER and the bottom-up 24-bit rows, and each block handle
 * points to the record below. Hosts read `bytes` and give both handles back
 * with VellisFreePicture.
 */
#include <dlfcn.h>
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>

struct VellisBlock {
    size_t size;         /* bytes in the block */
    unsigned lock_count; /* kept by the module */
    void *bytes;
};

typedef int (*ProgressFn)(int step, int total, intptr_t user_value);
typedef int (*GetPictureFn)(const char *name_or_data, intptr_t offset_or_size, uint32_t flags, void **header_block,
                            void **pixel_block, ProgressFn progress, intptr_t user_value);
typedef void (*FreePictureFn)(void *header_block, void *pixel_block);
typedef int (*GetLastFailureFn)(char *buffer, int buffer_length);

static int32_t Read32(const unsigned char *at) {
    return (int32_t)((uint32_t)at[0] | (uint32_t)at[1] << 8 | (uint32_t)at[2] << 16 | (uint32_t)at[3] << 24);
}

int main(int argc, char **argv) {
    if (argc != 3) {
        fprintf(stderr, "usage: %s MODULE DOCUMENT\n", argv[0]);
        return 2;
    }
    void *module = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    if (module == NULL) {
        fprintf(stderr, "%s\n", dlerror());
        return 3;
    }
    GetPictureFn get_picture = (GetPictureFn)dlsym(module, "GetPicture");
    FreePictureFn free_picture = (FreePictureFn)dlsym(module, "VellisFreePicture");
    GetLastFailureFn last_failure = (GetLastFailureFn)dlsym(module, "VellisGetLastFailure");
    if (get_picture == NULL || free_picture == NULL || last_failure == NULL) {
        fprintf(stderr, "%s is not a vellis module\n", argv[1]);
        dlclose(module);
        return 3;
    }

    /* File input: the name, a start offset of 0 and flags 0. */
    void *header = NULL, *pixels = NULL;
    if (get_picture(argv[2], 0, 0, &header, &pixels, NULL, 0) != 0) {
        char reason[512];
        last_failure(reason, (int)sizeof reason);
        fprintf(stderr, "%s: %s\n", argv[2], reason);
        dlclose(module);
        return 1;
    }
    const struct VellisBlock *info = header;
    const struct VellisBlock *rows = pixels;
    const unsigned char *bitmap = info->bytes;
    printf("%s: %d x %d pixels, %u bits, %zu bytes of rows\n", argv[2], (int)Read32(bitmap + 4),
           (int)Read32(bitmap + 8), (unsigned)(bitmap[14] | bitmap[15] << 8), rows->size);

    free_picture(header, pixels);
    dlclose(module);
    return 0;
}
