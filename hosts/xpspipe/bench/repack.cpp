// xpspipe_repack: the baseline of the pipeline benchmark. It re-packs a zip archive with libzip
// alone: every item inflated from the input and deflated into a new archive, nothing parsed.
//   xpspipe_repack in.zip out.zip
#include <zip.h>

#include <cstdio>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: xpspipe_repack in.zip out.zip\n");
    return 2;
  }
  int error = 0;
  zip_t* in = zip_open(argv[1], ZIP_RDONLY, &error);
  zip_t* out = in ? zip_open(argv[2], ZIP_CREATE | ZIP_TRUNCATE, &error) : nullptr;
  if (!in || !out) {
    std::fprintf(stderr, "xpspipe_repack: cannot open the archives\n");
    return 1;
  }
  zip_int64_t count = zip_get_num_entries(in, 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    const char* name = zip_get_name(in, static_cast<zip_uint64_t>(i), 0);
    zip_source_t* src = zip_source_zip(out, in, static_cast<zip_uint64_t>(i), 0, 0, -1);
    if (!name || !src || zip_file_add(out, name, src, ZIP_FL_ENC_UTF_8) < 0) {
      std::fprintf(stderr, "xpspipe_repack: cannot copy item %lld\n", static_cast<long long>(i));
      return 1;
    }
  }
  if (zip_close(out) != 0) {
    std::fprintf(stderr, "xpspipe_repack: %s\n", zip_strerror(out));
    return 1;
  }
  zip_discard(in);
  return 0;
}
