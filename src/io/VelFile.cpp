#include "io/VelFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "io/VelByteOrder.h"
#include "io/VelLoadFailures.h"

namespace {

// Opens path without blocking (a FIFO would wait for its other end) and
// keeps the descriptor only when it names a regular file; -1 otherwise,
// with errno, EISDIR for a directory or kNotRegularFile in *error.
int openRegularDescriptor(const char* path, int flags, struct stat* info, int* error)
{
    const int fd = open(path, flags | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0) {
        // ENXIO: a FIFO without a reader, or a device without its device.
        *error = errno == ENXIO ? kNotRegularFile : errno;
        return -1;
    }
    if (fstat(fd, info) != 0 || !S_ISREG(info->st_mode)) {
        *error = S_ISDIR(info->st_mode) ? EISDIR : kNotRegularFile;
        close(fd);
        return -1;
    }
    return fd;
}

// A blocking stream on fd; closes fd when it cannot make one.
FILE* blockingStream(int fd, const char* mode, int* error)
{
    const int flags = fcntl(fd, F_GETFL);
    if (flags >= 0)
        fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    FILE* file = fdopen(fd, mode);
    if (!file) {
        *error = errno;
        close(fd);
    }
    return file;
}

// openRegularFile that also says why it failed: errno, EISDIR for a
// directory, kNotRegularFile for anything else that is no regular file.
FILE* openRegular(const char* path, uint64_t* size, int* error)
{
    *error = ENOENT;
    if (!path || !path[0] || !size)
        return nullptr;
    struct stat info {};
    const int fd = openRegularDescriptor(path, O_RDONLY, &info, error);
    if (fd < 0)
        return nullptr;
    FILE* file = blockingStream(fd, "rb", error);
    if (file)
        *size = static_cast<uint64_t>(info.st_size);
    return file;
}

}  // namespace

FILE* openRegularFile(const char* path, uint64_t* size, int* error)
{
    int ignored = 0;
    return openRegular(path, size, error ? error : &ignored);
}

FILE* openRegularFileForWriting(const char* path, int* error)
{
    int ignored = 0;
    int& why = error ? *error : ignored;
    if (!path || !path[0]) {
        why = ENOENT;
        return nullptr;
    }
    // Refused before opening: a directory names itself, anything else
    // special is not ours to write into.
    struct stat info;
    if (stat(path, &info) == 0 && !S_ISREG(info.st_mode)) {
        why = S_ISDIR(info.st_mode) ? EISDIR : kNotRegularFile;
        return nullptr;
    }
    // Not truncating until the open file is known to be regular: something
    // may have taken the name since the check.
    const int fd = openRegularDescriptor(path, O_WRONLY | O_CREAT, &info, &why);
    if (fd < 0)
        return nullptr;
    if (ftruncate(fd, 0) != 0) {
        why = errno;
        close(fd);
        return nullptr;
    }
    return blockingStream(fd, "w", &why);
}

const char* writeErrorText(int error)
{
    return error == kNotRegularFile ? "not a regular file" : std::strerror(error);
}

namespace {

// Opens a regular file no larger than kMaxWholeFileSize: 0, or -2 when it
// cannot be opened, -3 when it is too large. A failure is told to the
// load-failure handler.
int32_t openForWholeRead(const char* path, FILE** file, uint64_t* size)
{
    int error = 0;
    *file = openRegular(path, size, &error);
    if (!*file) {
        noteLoadFailure(path, VelLoadFailure::Unreadable, error);
        return -2;
    }
    if (*size > kMaxWholeFileSize) {
        fclose(*file);
        *file = nullptr;
        noteLoadFailure(path, VelLoadFailure::Unreadable, EFBIG);
        return -3;
    }
    return 0;
}

}  // namespace

int32_t fileExists(const char* path)
{
    uint64_t size = 0;
    FILE* file = openRegularFile(path, &size);
    if (!file)
        return 0;
    fclose(file);
    return 1;
}

int32_t createDirectories(const char* path)
{
    if (!path || !path[0])
        return -1;
    std::string text(path);
    // Create each prefix that ends before a '/', then the whole path.
    for (size_t cut = text.find('/', 1);; cut = text.find('/', cut + 1)) {
        std::string prefix = text.substr(0, cut);
        if (mkdir(prefix.c_str(), 0755) != 0 && errno != EEXIST)
            return -2;
        if (cut == std::string::npos || cut + 1 >= text.size())
            break;
    }
    struct stat info;
    return stat(path, &info) == 0 && S_ISDIR(info.st_mode) ? 0 : -2;
}

int32_t readWholeFile(const char* path, char** data, uint32_t* size)
{
    if (!path || !data || !size || *data)
        return -1;
    uint64_t length = 0;
    FILE* file = nullptr;
    if (int32_t failed = openForWholeRead(path, &file, &length))
        return failed;
    char* buffer = static_cast<char*>(malloc(length + 1));
    if (!buffer) {
        fclose(file);
        return -3;
    }
    size_t got = fread(buffer, 1, length, file);
    const int readError = ferror(file) ? errno : EIO;
    fclose(file);
    if (got != length) {
        free(buffer);
        noteLoadFailure(path, VelLoadFailure::Unreadable, readError);
        return -3;
    }
    buffer[length] = '\0';
    *data = buffer;
    *size = static_cast<uint32_t>(length);
    return 0;
}

int32_t readUtf16File(const char* path, std::vector<uint16_t>* units, int32_t defaultOrder)
{
    if (!path || !units)
        return -1;
    uint64_t length = 0;
    FILE* file = nullptr;
    if (int32_t failed = openForWholeRead(path, &file, &length))
        return failed;
    int32_t order = defaultOrder == VelByteOrderBig ? VelByteOrderBig : VelByteOrderLittle;
    unsigned char mark[2];
    if (length < 2 || fread(mark, 1, 2, file) != 2) {
        fclose(file);
        return length < 2 ? 1 : -3;
    }
    if (mark[0] == 0xFE && mark[1] == 0xFF) {
        order = VelByteOrderBig;
        length -= 2;
    } else if (mark[0] == 0xFF && mark[1] == 0xFE) {
        order = VelByteOrderLittle;
        length -= 2;
    } else {
        rewind(file);
    }
    if (length < 2) {
        fclose(file);
        return 1;
    }
    std::vector<uint16_t> result(length / 2);
    size_t got = fread(result.data(), 2, result.size(), file);
    fclose(file);
    if (got != result.size())
        return -3;
    for (uint16_t& unit : result)
        unit = uint16FromOrder(unit, order);
    *units = std::move(result);
    return 0;
}

int32_t readDelimited(FILE* file, uint8_t openChar, uint8_t closeChar, char* out, int32_t outSize)
{
    if (!file || !out || outSize < 1)
        return -1;
    out[0] = '\0';
    int c;
    while ((c = fgetc(file)) != EOF && c != openChar) {
    }
    if (c == EOF)
        return -2;
    int32_t copied = 0;
    while (copied < outSize - 1) {
        c = fgetc(file);
        if (c == EOF || c == closeChar) {
            out[copied] = '\0';
            return c == EOF ? -2 : 0;
        }
        out[copied++] = static_cast<char>(c);
    }
    out[copied] = '\0';
    return -2;
}
