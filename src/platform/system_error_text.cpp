/*
 * Turns errno values into the Chinese reasons shown to the user. The error_code overload unwraps
 * the number and hands it to the int overload, where codes with the same meaning for the user
 * share one text and an unlisted one shows its number.
 */
#include "platform/system_error_text.h"

#include <cerrno>

namespace luvaro {

std::string system_error_text(int err) {
    switch (err) {
        case 0: return "没有错误";
        case ENOENT: return "文件或文件夹不存在";
        case EACCES:
        case EPERM: return "没有访问权限";
        case EROFS: return "磁盘只读";
        case ENOSPC: return "磁盘空间不足";
        case EDQUOT: return "超出磁盘配额";
        case EISDIR: return "这是一个文件夹";
        case ENOTDIR: return "路径中有一项不是文件夹";
        case EEXIST: return "已经存在";
        case ENOTEMPTY: return "文件夹不是空的";
        case ENAMETOOLONG: return "文件名太长";
        case ELOOP: return "符号链接成环或层数过多";
        case EBUSY:
        case ETXTBSY: return "文件正被使用";
        case EMFILE:
        case ENFILE: return "打开的文件太多";
        case EFBIG: return "文件太大";
        case EIO: return "磁盘读写出错";
        case ENOMEM: return "内存不足";
        case EXDEV: return "不能跨磁盘移动";
        case EINVAL: return "参数无效";
        case EINTR: return "操作被中断";
        default: return "系统错误 " + std::to_string(err);
    }
}

std::string system_error_text(const std::error_code& ec) {
    // std::filesystem reports errno values in the generic or system category.
    if (ec.category() == std::generic_category() || ec.category() == std::system_category())
        return system_error_text(ec.value());
    // Numbers of another category are not errno values: a 2 there need not mean ENOENT, so only
    // the number is shown.
    return "系统错误 " + std::to_string(ec.value());
}

}  // namespace luvaro
