// The magic-kill scheme store (save/predict_xml_file_<nn>.xml).
#include "fuzz_support.h"

#include "shell/user_data_stores.h"

// Cuts the folder's length off predict_store_path to get the relative name write() takes, so that
// path must begin with the fuzz folder.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto& home = luvaro::fuzz::fuzz_home::get();
    luvaro::reset_user_data_stores();
    const std::string path = luvaro::predict_store_path();
    home.write(path.substr(home.folder().size()), luvaro::fuzz::as_text(data, size));
    (void)luvaro::LoadPredictSchemes();
    return 0;
}
