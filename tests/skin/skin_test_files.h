#pragma once
// Skin files written in a test: a description and bitmaps packed with the
// project's own writer.
#include <string>
#include <vector>

#include "platform/pictures.h"
#include "skin/skin_package.h"

namespace luvaro::test {

inline std::string solid_bmp(int w, int h, std::uint32_t argb) { return encode_bmp(rgb_image(w, h, argb)); }

inline std::string skin_file(const std::string& ini, std::vector<skin_member> bitmaps = {}, std::int32_t version = 20000) {
    bitmaps.insert(bitmaps.begin(), skin_member{"skin.ini", ini});
    return pack_skin_file(build_skin_package(bitmaps, version));
}

}  // namespace luvaro::test
