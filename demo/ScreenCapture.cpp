/*
 * Copies a rectangle of the screen through GDI into a memory bitmap, then either searches its
 * pixels for a colour other than the dialog background or stores them as a BMP file. Both public
 * functions take the rectangle from the window, describe the pixel format in a bitmap header and
 * pass it to CopyScreen. The pixel pointer they get back belongs to the returned bitmap, which
 * must outlive the last read. The source is the screen, so whatever covers the window is copied
 * too.
 */
#include "ScreenCapture.h"

#include <cstdio>
#include <memory>

namespace demo {

namespace {

struct DcDeleter {
    void operator()(HDC dc) const { DeleteDC(dc); }
};
struct BitmapDeleter {
    void operator()(HBITMAP bitmap) const { DeleteObject(bitmap); }
};
struct FileCloser {
    void operator()(FILE* f) const { fclose(f); }
};

using Bitmap = std::unique_ptr<HBITMAP__, BitmapDeleter>;

// Copies the screen rectangle r (its size as `info` gives it) into a new DIB section of that
// format; `bits` points at its pixels while the returned bitmap lives. Null when the screen
// could not be copied.
Bitmap CopyScreen(const RECT& r, const BITMAPINFO* info, void** bits) {
    HDC screen = GetDC(nullptr);
    if (!screen) return nullptr;
    std::unique_ptr<HDC__, DcDeleter> memory(CreateCompatibleDC(screen));
    Bitmap dib(memory ? CreateDIBSection(screen, info, DIB_RGB_COLORS, bits, nullptr, 0) : nullptr);
    BOOL copied = FALSE;
    if (dib && *bits) {
        HGDIOBJ old = SelectObject(memory.get(), dib.get());
        copied = BitBlt(memory.get(), 0, 0, r.right - r.left, r.bottom - r.top, screen, r.left,
                        r.top, SRCCOPY | CAPTUREBLT);
        // GDI may batch drawing calls, so the copy must be flushed before the pixels are read
        // directly through `bits`.
        GdiFlush();
        // A bitmap still selected into a device context cannot be deleted, so the former one goes
        // back first.
        SelectObject(memory.get(), old);
    }
    ReleaseDC(nullptr, screen);
    if (!copied) dib.reset();
    return dib;
}

}  // namespace

bool ShowsOnScreen(HWND hWnd) {
    RECT r;
    if (!IsWindow(hWnd) || !GetWindowRect(hWnd, &r) || r.right <= r.left || r.bottom <= r.top)
        return false;
    const int width = r.right - r.left;
    const int height = r.bottom - r.top;
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    // A negative height gives top-down rows; at 32 bits they have no padding, so the loop below
    // can walk them as one array.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;

    void* bits = nullptr;
    const Bitmap dib = CopyScreen(r, &info, &bits);
    if (!dib) return false;

    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    // COLORREF keeps red in the low byte, a DIB pixel keeps blue there: RGB(212, 208, 200) is
    // 0xC8D0D4 as a COLORREF and 0xD4D0C8 here.
    const DWORD background =
        (static_cast<DWORD>(GetRValue(face)) << 16) | (GetGValue(face) << 8) | GetBValue(face);
    const DWORD* pixel = static_cast<const DWORD*>(bits);
    for (int i = 0; i < width * height; ++i) {
        if ((pixel[i] & 0xFFFFFF) != background) return true;
    }
    return false;
}

bool CaptureWindowToBmp(HWND hWnd, const std::string& file, std::string& error) {
    RECT r;
    if (!IsWindow(hWnd) || !GetWindowRect(hWnd, &r)) {
        error = "no window to capture";
        return false;
    }
    const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
    const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
    // Cuts to the primary display: left -20 and right 300 leave a width of 300.
    if (r.left < 0) r.left = 0;
    if (r.top < 0) r.top = 0;
    if (r.right > screenWidth) r.right = screenWidth;
    if (r.bottom > screenHeight) r.bottom = screenHeight;
    const int width = r.right - r.left;
    const int height = r.bottom - r.top;
    if (width <= 0 || height <= 0) {
        error = "the window is off the screen";
        return false;
    }

    BITMAPINFOHEADER info = {};
    info.biSize = sizeof info;
    info.biWidth = width;
    info.biHeight = height;  // bottom-up rows, as a BMP file stores them
    info.biPlanes = 1;
    info.biBitCount = 24;
    info.biCompression = BI_RGB;
    // Rows are padded to four bytes: a width of 5 needs 15 bytes and takes 16.
    const DWORD stride = (static_cast<DWORD>(width) * 3 + 3) & ~3u;
    info.biSizeImage = stride * static_cast<DWORD>(height);

    void* bits = nullptr;
    const Bitmap dib = CopyScreen(r, reinterpret_cast<const BITMAPINFO*>(&info), &bits);
    if (!dib) {
        error = "the screen could not be copied";
        return false;
    }

    BITMAPFILEHEADER header = {};
    header.bfType = 0x4D42;  // "BM"
    header.bfOffBits = sizeof header + sizeof info;
    header.bfSize = header.bfOffBits + info.biSizeImage;
    std::unique_ptr<FILE, FileCloser> out(fopen(file.c_str(), "wb"));
    if (!out) {
        error = "cannot write " + file;
        return false;
    }
    if (fwrite(&header, sizeof header, 1, out.get()) != 1 ||
        fwrite(&info, sizeof info, 1, out.get()) != 1 ||
        fwrite(bits, info.biSizeImage, 1, out.get()) != 1) {
        error = "writing " + file + " failed";
        return false;
    }
    // Buffered data may reach the disk only at closing, so the result counts; release() keeps the
    // deleter from closing twice.
    if (fclose(out.release()) != 0) {
        error = "writing " + file + " failed";
        return false;
    }
    return true;
}

}  // namespace demo
