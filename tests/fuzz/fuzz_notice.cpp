// The notice text fetched from the network: its sections, news items, links
// and the update list it carries.
#include "fuzz_support.h"

#include "data/notice.h"
#include "platform/errors.h"
#include "platform/text_codec.h"
#include "shell/file_update.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    luvaro::fuzz::fuzz_home::get();
    try {
        const luvaro::notice_document doc = luvaro::parse_notice(luvaro::gbk_to_utf8(luvaro::fuzz::as_text(data, size)));
        for (const luvaro::tnoticeinfo* news : {&doc.news1, &doc.news2})
            for (std::int32_t i = 1; i <= news->item_count; ++i)
                (void)luvaro::is_openable_notice_link(news->item(i).link);
        (void)luvaro::parse_update_list(doc.update_list);
        (void)luvaro::UpdateAvailable(doc.update_list, 1);
    } catch (const luvaro::error&) {
    }
    return 0;
}
