// The process-wide code page that maps single bytes to 16-bit units and
// back: 0 none (the byte is the unit), 1 ISO/IEC 8859-2, 2 ISO/IEC 8859-1.
#pragma once

#include <cstdint>

enum VelCodePageId : int8_t {
    VelCodePageNone = 0,
    VelCodePageLatin2 = 1,
    VelCodePageLatin1 = 2,
};

// 1 when the page changed, 0 when it was already current.
int8_t setCodePage(int8_t page);
int8_t codePage();
uint16_t byteToUnit(uint8_t byte);
uint16_t byteToUnitInCodePage(uint8_t byte, int8_t page);
uint8_t unitToByte(uint16_t unit);
uint8_t unitToByteInCodePage(uint16_t unit, int8_t page);
