#pragma once

// The interface of the renderer library VeskVolBmp, as the program and veskvol-tool load it at run
// time. Plain C: the library may be built apart from the program that loads it.
//
// Every string argument is a length-prefixed string in a buffer of 256 bytes: byte 0 holds the
// length n (0 to 255), bytes 1 to n the path in the system's file-name encoding (UTF-8 here). A
// longer path does not fit; callers refuse it rather than cut it.

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

// The size of a length-prefixed string's buffer.
#define VESK_MAP_SHOT_STRING_BYTES 256

// Draws the map of the mission into a 24-bit BMP file at `output`, from the pictures in
// `game_folder`. `reserved` is 0. Returns nothing: a caller learns of a failure only by finding
// no picture at `output` afterwards.
typedef void (*VeskCreateMapShot)(const unsigned char* mission, const unsigned char* game_folder,
                                  const unsigned char* output, int32_t reserved);

// What the reporting entry point tells its caller while it works. Any function may be null; all
// are called on the calling thread, before the entry point returns.
struct VeskMapShotReport {
  void* context;
  // How far the snapshot has come: `done` of `total` parts.
  void (*progress)(void* context, int32_t done, int32_t total);
  // A picture file that could not be read; its tiles are left out of the picture. The name is
  // the mission's own bytes, `length` of them.
  void (*skipped)(void* context, const char* file_name, int32_t length);
  // Why the snapshot failed: a UTF-8 text of `length` bytes. Nothing was written at `output`.
  void (*failed)(void* context, const char* text, int32_t length);
};

// The same snapshot, telling the caller what happened: 0 when the picture was written (files that
// were skipped have been reported), 1 when it failed (the reason has been reported).
typedef int32_t (*VeskCreateMapShotReported)(const unsigned char* mission,
                                             const unsigned char* game_folder,
                                             const unsigned char* output, int32_t reserved,
                                             const struct VeskMapShotReport* report);

// The names the entry points are exported under.
#define VESK_CREATE_MAP_SHOT "CreateMapShot"
#define VESK_CREATE_MAP_SHOT_REPORTED "CreateMapShotReported"

#ifdef __cplusplus
}
#endif
