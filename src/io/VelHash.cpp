/*
 * Implements two hash families: djb2 over a C text, and a 24-bit hash whose step, textHashStep, is
 * shared by hashText and hashFile so both skip line breaks alike. Only hashFile also counts NUL
 * bytes.
 */
#include "io/VelHash.h"

#include "io/VelFile.h"

namespace {

// One step of the 24-bit text hash; line breaks (and NUL unless wanted)
// leave the hash unchanged.
uint32_t textHashStep(uint32_t hash, unsigned char byte, bool hashZero)
{
    if (byte == 10 || byte == 13 || (byte == 0 && !hashZero))
        return hash;
    // "ab" gives 97, then 97 * 31 + 98 = 3105; "a\r\nb" gives the same. The mask keeps every hash
    // non-negative, so hashText's -1 never equals a real hash.
    return (hash * 31 + byte) & 0xFFFFFFu;
}

}  // namespace

uint32_t djb2Hash(const char* text)
{
    uint32_t hash = 5381;
    if (!text)
        return hash;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p)
        hash = hash * 33 + *p;
    return hash;
}

int32_t hashText(const std::string& text)
{
    if (text.empty())
        return -1;
    uint32_t hash = 0;
    for (char c : text)
        hash = textHashStep(hash, static_cast<unsigned char>(c), false);
    return static_cast<int32_t>(hash);
}

int32_t hashCString(const char* text)
{
    return text ? hashText(std::string(text)) : -1;
}

uint32_t hashFile(const std::string& path)
{
    uint64_t size = 0;
    FILE* file = openRegularFile(path.c_str(), &size);
    if (!file)
        return 0;
    uint32_t hash = 0;
    unsigned char buffer[4096];
    size_t got;
    while ((got = fread(buffer, 1, sizeof buffer, file)) > 0) {
        for (size_t i = 0; i < got; ++i)
            hash = textHashStep(hash, buffer[i], true);
    }
    fclose(file);
    // An empty file, or one of only line breaks, also gives 0, like a failed open.
    return hash;
}

uint32_t hashFileName(const char* path)
{
    return path ? hashFile(path) : 0;
}
