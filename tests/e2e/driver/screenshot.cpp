/*
 * Captures screen pixels through GDI. ReadScreen copies an area of the screen device context into
 * a compatible bitmap with BitBlt, then reads it back as a 32-bit top-down DIB. SaveScreen reads
 * the whole primary screen the same way and writes those pixels behind a BMP file header.
 * TopDown32 builds the one header both use, so the rows in memory and the rows in the file share a
 * layout.
 */
#include "screenshot.h"

#include <cstdio>

namespace e2e {

namespace {

BITMAPINFOHEADER TopDown32(int w, int h) {
  BITMAPINFOHEADER info{};
  info.biSize = sizeof info;
  info.biWidth = w;
  // A negative height makes the DIB top-down, so row 0 is the top of the area.
  info.biHeight = -h;
  info.biPlanes = 1;
  info.biBitCount = 32;
  info.biCompression = BI_RGB;
  return info;
}

}  // namespace

std::vector<DWORD> ReadScreen(int x, int y, int w, int h) {
  if (w <= 0 || h <= 0) return {};
  HDC screen = GetDC(nullptr);
  HDC mem = CreateCompatibleDC(screen);
  HBITMAP bmp = CreateCompatibleBitmap(screen, w, h);
  HGDIOBJ old = SelectObject(mem, bmp);
  const bool copied = BitBlt(mem, 0, 0, w, h, screen, x, y, SRCCOPY);
  // The bitmap is taken out of the memory DC before GetDIBits, which requires that the bitmap not
  // be selected into a device context.
  SelectObject(mem, old);
  BITMAPINFOHEADER info = TopDown32(w, h);
  std::vector<DWORD> pixels(size_t(w) * size_t(h));
  // GetDIBits returns the number of rows it copied, and anything short of h counts as failure.
  const bool read = copied && GetDIBits(mem, bmp, 0, h, pixels.data(),
                                        reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS) == h;
  DeleteObject(bmp);
  DeleteDC(mem);
  ReleaseDC(nullptr, screen);
  if (!read) return {};
  // The unused top byte is cleared so callers can compare pixels as 0x00RRGGBB.
  for (DWORD& p : pixels) p &= 0xFFFFFF;
  return pixels;
}

std::string SaveScreen(const std::wstring& path) {
  const int w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
  const std::vector<DWORD> pixels = ReadScreen(0, 0, w, h);
  if (pixels.empty()) return "could not read the screen";
  const BITMAPINFOHEADER info = TopDown32(w, h);
  const DWORD bytes = DWORD(pixels.size() * sizeof(DWORD));
  BITMAPFILEHEADER file{};
  file.bfType = 0x4D42;  // "BM"
  file.bfOffBits = sizeof file + sizeof info;
  // Pixels start after both headers, 14 + 40 = 54 bytes in. A 1024x768 screen gives 3,145,728
  // pixel bytes and a file size of 3,145,782.
  file.bfSize = file.bfOffBits + bytes;
  FILE* f = _wfopen(path.c_str(), L"wb");
  if (!f) return "cannot write the screenshot file";
  const bool ok = std::fwrite(&file, sizeof file, 1, f) == 1 &&
                  std::fwrite(&info, sizeof info, 1, f) == 1 &&
                  std::fwrite(pixels.data(), 1, bytes, f) == bytes;
  // The result of fclose is checked too, because a buffered write can fail only when it is
  // flushed.
  return std::fclose(f) == 0 && ok ? "" : "cannot write the screenshot file";
}

}  // namespace e2e
