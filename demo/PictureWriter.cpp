/*
 * Renders a fixed GDI drawing, encodes it through the Windows Imaging Component in the layout the
 * settings ask for, and can decode the file again to compare it with the request. WritePicture
 * runs the chain: drawn bytes, bitmap, optional scaler, reduction to the pixel layout, encoder,
 * temporary file, rename. Its result goes into a WrittenFile, which DescribeWritten turns into
 * text and CheckWritten holds against what ReadBack decodes. Failures travel as text in these
 * structs. Writing and reading each create their own imaging factory, so COM has to be initialised
 * on the calling thread beforehand.
 */
#include "PictureWriter.h"

#include <initguid.h>
#include <wincodec.h>

#include <cstdio>

namespace demo {

namespace {

// Holds one COM interface and releases it.
template <class T>
class ComPtr {
public:
    ComPtr() = default;
    ~ComPtr() { Reset(); }
    // Two holders of the same pointer would both release one reference, so copying is ruled out.
    ComPtr(const ComPtr&) = delete;
    ComPtr& operator=(const ComPtr&) = delete;
    // Meant for out-parameters: the held interface is released first, so the call that fills the
    // pointer cannot leak it. Taking the address therefore empties the holder, even if the call
    // then fails.
    T** operator&() {
        Reset();
        return &m_p;
    }
    // There is no null check, so this is for use after the call that filled the holder has
    // succeeded.
    T* operator->() const { return m_p; }
    // A borrowed pointer without a reference of its own; it must not outlive the holder.
    T* Get() const { return m_p; }
    void Reset() {
        if (m_p) {
            m_p->Release();
            // Cleared so that a later Reset or the destructor does not release a second time.
            m_p = nullptr;
        }
    }

private:
    T* m_p = nullptr;
};

// Names the codes that mean a codec lacks something; other codes appear as the number alone.
// E_NOTIMPL gives "0x80004001 (not implemented)".
std::string Hex(HRESULT hr) {
    char text[48];
    const char* name = hr == E_NOTIMPL                           ? " (not implemented)"
                       : hr == WINCODEC_ERR_UNSUPPORTEDOPERATION ? " (unsupported operation)"
                       : hr == WINCODEC_ERR_COMPONENTNOTFOUND    ? " (no such codec)"
                                                                 : "";
    snprintf(text, sizeof text, "0x%08lX%s", static_cast<unsigned long>(hr), name);
    return text;
}

// Maps a format to the container GUID for the encoder. The default covers Png and also None, but
// WritePicture returns on None before it asks for an encoder.
const GUID& Container(ImageFormat format) {
    switch (format) {
    case ImageFormat::Bmp:
        return GUID_ContainerFormatBmp;
    case ImageFormat::Gif:
        return GUID_ContainerFormatGif;
    case ImageFormat::Jpeg:
        return GUID_ContainerFormatJpeg;
    case ImageFormat::Tiff:
        return GUID_ContainerFormatTiff;
    default:
        return GUID_ContainerFormatPng;
    }
}

// Used in both directions: to request a layout and, through PixelFormatName, to name a GUID the
// codecs report. Bgra32 is the default case.
const GUID& PixelFormat(PixelLayout layout) {
    switch (layout) {
    case PixelLayout::Indexed8:
        return GUID_WICPixelFormat8bppIndexed;
    case PixelLayout::Bgr555:
        return GUID_WICPixelFormat16bppBGR555;
    case PixelLayout::Bgr24:
        return GUID_WICPixelFormat24bppBGR;
    case PixelLayout::Bgr32:
        return GUID_WICPixelFormat32bppBGR;
    default:
        return GUID_WICPixelFormat32bppBGRA;
    }
}

std::string GuidText(const GUID& g) {
    // The braces, 32 digits and four hyphens make 38 characters, plus the terminating zero.
    char text[40];
    snprintf(text, sizeof text, "{%08lX-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}",
             static_cast<unsigned long>(g.Data1), g.Data2, g.Data3, g.Data4[0], g.Data4[1],
             g.Data4[2], g.Data4[3], g.Data4[4], g.Data4[5], g.Data4[6], g.Data4[7]);
    return text;
}

// Looks the GUID up by trying Container on each format, so the mapping is kept in one place. A
// container outside the list comes back as its GUID text, which then differs from every expected
// name in CheckWritten.
std::string ContainerName(const GUID& g) {
    for (ImageFormat f : {ImageFormat::Bmp, ImageFormat::Gif, ImageFormat::Jpeg, ImageFormat::Png,
                          ImageFormat::Tiff})
        if (IsEqualGUID(g, Container(f))) return FormatName(f);
    return GuidText(g);
}

// The Compression tag (259) of a TIFF file's first image; 0 when the file has none or is no TIFF.
int TiffCompressionTag(const std::wstring& path) {
    HANDLE h = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return 0;
    // The whole file is held in memory, so the checks below can compare offsets with b.size().
    std::vector<BYTE> b(static_cast<size_t>(GetFileSize(h, nullptr)));
    DWORD got = 0;
    const bool read = !b.empty() &&
                      ReadFile(h, b.data(), static_cast<DWORD>(b.size()), &got, nullptr) &&
                      got == b.size();
    CloseHandle(h);
    // The header is eight bytes and starts with II (low byte first) or MM (high byte first). Equal
    // letters plus a test of one of them cover both marks, and the length makes the read at offset
    // 4 valid.
    if (!read || b.size() < 8 || b[0] != b[1] || (b[0] != 'I' && b[0] != 'M')) return 0;
    const bool intel = b[0] == 'I';
    // Reads without a bounds check, so the caller has to test the offset first. The bytes 03 01 in
    // an II file and 01 03 in an MM file both give 259.
    auto u16 = [&](size_t at) {
        return intel ? b[at] | (b[at + 1] << 8) : (b[at] << 8) | b[at + 1];
    };
    // Joined as size_t, because shifting the upper half by 16 could overflow an int.
    auto u32 = [&](size_t at) {
        return intel ? static_cast<size_t>(u16(at)) | (static_cast<size_t>(u16(at + 2)) << 16)
                     : (static_cast<size_t>(u16(at)) << 16) | static_cast<size_t>(u16(at + 2));
    };
    // The header's last four bytes hold the offset of the first image's directory.
    const size_t ifd = u32(4);
    if (ifd + 2 > b.size()) return 0;
    const int entries = u16(ifd);
    // A directory is a two-byte count followed by entries of 12 bytes. The condition requires the
    // complete entry to lie inside the file, so a truncated one ends the search: with the
    // directory at 8, the first entry takes bytes 10 to 21 and needs a size of at least 22.
    for (int i = 0; i < entries && ifd + 2 + 12 * (i + 1) <= b.size(); ++i) {
        const size_t entry = ifd + 2 + 12 * static_cast<size_t>(i);
        // The tag is at the start of an entry and the value field at offset 8. A SHORT sits in the
        // first two bytes of that field in either byte order, so one read serves both.
        if (u16(entry) == 259) return u16(entry + 8);  // a SHORT, held in the entry itself
    }
    return 0;
}

// The Wine version the program runs on ("" on Windows): a limit of a known Wine is said, not
// taken for a fault of the host.
std::string WineVersion() {
    using Fn = const char*(CDECL*)(void);
    // The handle is only looked up, not counted, so it is not freed.
    HMODULE ntdll = GetModuleHandleA("ntdll.dll");
    // Wine's ntdll exports this function and the one of Windows does not, so a failed lookup means
    // Windows.
    const Fn fn = ntdll ? reinterpret_cast<Fn>(
                              reinterpret_cast<void*>(GetProcAddress(ntdll, "wine_get_version")))
                        : nullptr;
    return fn ? std::string(fn()) : std::string();
}

// The reverse of PixelFormat, done by trial like ContainerName. Known layouts get the text of
// LayoutName, so CheckWritten can compare plain strings.
std::string PixelFormatName(const GUID& g) {
    for (PixelLayout l : {PixelLayout::Indexed8, PixelLayout::Bgr555, PixelLayout::Bgr24,
                          PixelLayout::Bgr32, PixelLayout::Bgra32})
        if (IsEqualGUID(g, PixelFormat(l))) return LayoutName(l);
    return GuidText(g);
}

unsigned long long BytesOnDisk(const std::wstring& path) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) return 0;
    // The high half is widened before the shift; a 32-bit value cannot be shifted by 32. A size of
    // 0 stands for an empty file as well as for a failed query.
    return (static_cast<unsigned long long>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

// Takes the holder by reference, so that &factory is the holder's own operator and yields the
// address of the interface pointer inside it.
HRESULT CreateFactory(ComPtr<IWICImagingFactory>& factory) {
    return CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                            IID_IWICImagingFactory, reinterpret_cast<void**>(&factory));
}

// The drawing at its own size as 32-bit BGRA rows, every pixel opaque.
std::vector<BYTE> RenderDrawing() {
    // Stays empty when a GDI object cannot be made; WritePicture tests for that.
    std::vector<BYTE> pixels;
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = kDrawingWidth;
    // A positive height would store the bottom row first, and the codecs, which take the first row
    // as the top, would show the picture upside down.
    bi.bmiHeader.biHeight = -kDrawingHeight;  // top-down rows
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HDC dc = CreateCompatibleDC(nullptr);
    // The pixel memory belongs to the bitmap and goes with it, hence the copy into the vector
    // before DeleteObject.
    HBITMAP dib = CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (dc && dib && bits) {
        HGDIOBJ old = SelectObject(dc, dib);
        DrawPicture(dc, kDrawingWidth, kDrawingHeight);
        // GDI may batch its drawing calls; they have to be finished before the memory is read
        // directly.
        GdiFlush();
        const BYTE* p = static_cast<const BYTE*>(bits);
        // Rows of 32-bit pixels need no padding, so the picture is one block of 640 * 480 * 4 =
        // 1228800 bytes.
        pixels.assign(p, p + kDrawingWidth * kDrawingHeight * 4);
        // Byte 3 of each pixel is its alpha. Left at 0, the picture would count as fully
        // transparent once it is declared BGRA.
        for (size_t i = 3; i < pixels.size(); i += 4)
            pixels[i] = 255;  // GDI leaves the fourth byte 0
        SelectObject(dc, old);
    }
    if (dib) DeleteObject(dib);
    if (dc) DeleteDC(dc);
    return pixels;
}

// Reduces 32-bit BGRA rows to 16-bit 5-5-5 ones, for codecs whose converter lacks that output.
bool ReduceTo555(IWICImagingFactory* factory, IWICBitmapSource* source, ComPtr<IWICBitmap>& out) {
    UINT w = 0, h = 0;
    source->GetSize(&w, &h);
    // WritePicture allows at most 20000 pixels a side, so the largest buffer is 1.6 billion bytes
    // and its size still fits a UINT.
    std::vector<BYTE> bgra(static_cast<size_t>(w) * h * 4);
    if (FAILED(source->CopyPixels(nullptr, w * 4, static_cast<UINT>(bgra.size()), bgra.data())))
        return false;
    std::vector<WORD> words(static_cast<size_t>(w) * h);
    for (size_t i = 0; i < words.size(); ++i) {
        const BYTE* p = &bgra[i * 4];
        // Each channel loses its low three bits, and alpha is dropped. The sun's colour, red 250,
        // green 200, blue 20, becomes 31, 25 and 2, which pack to 0x7F22; white becomes 0x7FFF.
        words[i] = static_cast<WORD>(((p[2] >> 3) << 10) | ((p[1] >> 3) << 5) | (p[0] >> 3));
    }
    return SUCCEEDED(factory->CreateBitmapFromMemory(w, h, GUID_WICPixelFormat16bppBGR555, w * 2,
                                                     static_cast<UINT>(words.size() * 2),
                                                     reinterpret_cast<BYTE*>(words.data()), &out));
}

// Gives the encoder one of its options; a refusal is noted, and the file is written without it.
void WriteOption(IPropertyBag2* options, const wchar_t* name, VARIANT& value, const char* what,
                 WrittenFile& file) {
    // The option is identified by its name; the other members stay zero.
    PROPBAG2 option = {};
    option.pstrName = const_cast<LPOLESTR>(name);
    const HRESULT hr = options->Write(1, &option, &value);
    if (FAILED(hr))
        file.notes.push_back(std::string("the ") + FormatName(file.settings.format) +
                             " encoder refused " + what + ": " + Hex(hr));
}

// Encodes `source` into the file `target`; `fail` gets the step that failed.
bool Encode(IWICImagingFactory* factory, const std::wstring& target, IWICBitmapSource* source,
            IWICPalette* palette, int transparentIndex, WrittenFile& file, std::string& fail) {
    // The holders below are locals, released in reverse order on every return with the stream
    // last. The file is thereby let go before WritePicture renames or deletes it.
    const EncoderSettings& e = file.settings;
    ComPtr<IWICStream> stream;
    ComPtr<IWICBitmapEncoder> encoder;
    ComPtr<IWICBitmapFrameEncode> frame;
    ComPtr<IPropertyBag2> options;
    HRESULT hr = factory->CreateStream(&stream);
    if (SUCCEEDED(hr)) hr = stream->InitializeFromFilename(target.c_str(), GENERIC_WRITE);
    if (FAILED(hr)) {
        fail = "the file cannot be created: " + Hex(hr);
        return false;
    }
    // The order is fixed: the encoder needs its stream before it can make a frame, and the new
    // frame brings the property bag that takes the options.
    if (FAILED(hr = factory->CreateEncoder(Container(e.format), nullptr, &encoder)) ||
        FAILED(hr = encoder->Initialize(stream.Get(), WICBitmapEncoderNoCache)) ||
        FAILED(hr = encoder->CreateNewFrame(&frame, &options))) {
        fail = std::string("the ") + FormatName(e.format) + " encoder: " + Hex(hr);
        return false;
    }
    // One variant serves both options. It only carries plain numbers, so nothing in it has to be
    // cleared.
    VARIANT value;
    VariantInit(&value);
    // Options have to be in the bag before frame->Initialize reads it. The quality is a fraction
    // of 1: DescribeWritten shows 0.8 as 80 percent.
    if (e.format == ImageFormat::Jpeg) {
        value.vt = VT_R4;
        value.fltVal = e.quality;
        WriteOption(options.Get(), L"ImageQuality", value, "the quality", file);
    }
    if (e.format == ImageFormat::Tiff) {
        value.vt = VT_UI1;
        // Without LZW, no compression is requested explicitly, so the choice is not left to the
        // encoder.
        value.bVal = static_cast<BYTE>(e.lzw ? WICTiffCompressionLZW : WICTiffCompressionNone);
        WriteOption(options.Get(), L"TiffCompressionMethod", value, "its compression option", file);
    }
    // A copy, because SetPixelFormat writes back the format the encoder will really use.
    WICPixelFormatGUID format = PixelFormat(e.pixels);
    if (FAILED(hr = frame->Initialize(options.Get())) ||
        FAILED(hr =
                   frame->SetSize(static_cast<UINT>(file.width), static_cast<UINT>(file.height))) ||
        FAILED(hr = frame->SetPixelFormat(&format))) {
        fail = "the frame: " + Hex(hr);
        return false;
    }
    // The call succeeds even when the encoder substitutes another layout, so the comparison is
    // what detects it. A substitute counts as a failure, and its name goes into the message.
    if (!IsEqualGUID(format, PixelFormat(e.pixels))) {
        fail = std::string("the ") + FormatName(e.format) + " encoder writes no " +
               LayoutName(e.pixels) + " (it offers " + PixelFormatName(format) + ")";
        return false;
    }
    // The palette is there for the 8 bit layout only, and the frame needs it before the indexed
    // pixels.
    if (palette && FAILED(hr = frame->SetPalette(palette))) {
        fail = "the palette: " + Hex(hr);
        return false;
    }
    // A negative index means that no entry is to be transparent.
    if (transparentIndex >= 0) {
        // The graphic control extension: its flag and the index of the transparent entry.
        ComPtr<IWICMetadataQueryWriter> meta;
        hr = frame->GetMetadataQueryWriter(&meta);
        PROPVARIANT value;
        PropVariantInit(&value);
        value.vt = VT_BOOL;
        value.boolVal = VARIANT_TRUE;
        // The flag and the index belong together: once a step fails, hr keeps that error and the
        // remaining steps are skipped.
        if (SUCCEEDED(hr)) hr = meta->SetMetadataByName(L"/grctlext/TransparencyFlag", &value);
        value.vt = VT_UI1;
        // The index was read from a single 8 bit pixel, so it fits a byte.
        value.bVal = static_cast<BYTE>(transparentIndex);
        if (SUCCEEDED(hr)) hr = meta->SetMetadataByName(L"/grctlext/TransparentColorIndex", &value);
        // A refusal costs the transparency but not the file. The mark is set before the pixels are
        // written, so WritePicture clears it again if the save fails later.
        if (SUCCEEDED(hr))
            file.transparent = true;
        else
            file.notes.push_back("the GIF encoder takes no transparent entry (" + Hex(hr) +
                                 "): the file has none");
    }
    // Each step depends on the one before: pixels, then the frame, then the container. The file is
    // complete only after the encoder's own commit.
    if (FAILED(hr = frame->WriteSource(source, nullptr)) || FAILED(hr = frame->Commit()) ||
        FAILED(hr = encoder->Commit())) {
        fail = "writing the pixels: " + Hex(hr);
        return false;
    }
    return true;
}

}  // namespace

// Places everything as a fraction of width and height, so any size shows the same picture. The
// paper has to stay pure white, because WritePicture recognises it by that exact colour. The brush
// and pen of the device context are put back; its background mode and text colour stay as set
// here.
void DrawPicture(HDC dc, int width, int height) {
    // Paper, a band of colours, a sun, a house and a caption, in the proportions of the drawing.
    RECT all = {0, 0, width, height};
    HBRUSH paper = CreateSolidBrush(RGB(255, 255, 255));
    FillRect(dc, &all, paper);
    DeleteObject(paper);
    const int bands = 32;
    for (int i = 0; i < bands; ++i) {
        // A band's right edge is computed exactly like the next one's left edge, so rounding
        // leaves no gaps. At 640 x 480, band 1 runs from x = 20 to 40, starting at y = 360.
        RECT band = {MulDiv(width, i, bands), MulDiv(height, 3, 4), MulDiv(width, i + 1, bands),
                     height};
        // Dividing by bands - 1 lets the last band reach the full value: red climbs from 0 to 255
        // while blue falls from 255 to 0.
        HBRUSH b = CreateSolidBrush(RGB(255 * i / (bands - 1), 160, 255 - 255 * i / (bands - 1)));
        FillRect(dc, &band, b);
        DeleteObject(b);
    }
    HBRUSH sun = CreateSolidBrush(RGB(250, 200, 20));
    HGDIOBJ oldBrush = SelectObject(dc, sun);
    // The empty pen keeps the shapes free of outlines. It is a stock object and is not deleted.
    HGDIOBJ oldPen = SelectObject(dc, GetStockObject(NULL_PEN));
    Ellipse(dc, MulDiv(width, 65, 100), MulDiv(height, 8, 100), MulDiv(width, 90, 100),
            MulDiv(height, 41, 100));
    HBRUSH wall = CreateSolidBrush(RGB(180, 60, 40));
    SelectObject(dc, wall);
    Rectangle(dc, MulDiv(width, 15, 100), MulDiv(height, 45, 100), MulDiv(width, 45, 100),
              MulDiv(height, 75, 100));
    HBRUSH roof = CreateSolidBrush(RGB(60, 60, 90));
    SelectObject(dc, roof);
    // The eaves overhang the wall: at 640 x 480 the roof spans x = 77 to 307, the wall 96 to 288.
    POINT top[3] = {{MulDiv(width, 12, 100), MulDiv(height, 45, 100)},
                    {MulDiv(width, 30, 100), MulDiv(height, 25, 100)},
                    {MulDiv(width, 48, 100), MulDiv(height, 45, 100)}};
    Polygon(dc, top, 3);
    // The original objects go back first, since a brush must not be deleted while it is selected.
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    DeleteObject(sun);
    DeleteObject(wall);
    DeleteObject(roof);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0, 0, 0));
    RECT caption = {0, MulDiv(height, 2, 100), width, MulDiv(height, 20, 100)};
    DrawTextA(dc, "imagesave demo", -1, &caption, DT_CENTER | DT_SINGLELINE | DT_NOPREFIX);
}

// Converts the path and leaves the work to the UTF-16 overload.
WrittenFile WritePicture(const std::string& path, int width, int height,
                         const EncoderSettings& settings) {
    return WritePicture(WideFromAnsi(path), width, height, settings);
}

// Each early return leaves `written` false. `error` then tells the reason, except for format None,
// where it stays empty because nothing was asked for.
WrittenFile WritePicture(const std::wstring& path, int width, int height,
                         const EncoderSettings& settings) {
    WrittenFile file;
    file.path = path;
    file.settings = settings;
    file.width = width;
    file.height = height;
    // Taken over before any check, so the note is shown even when no file results.
    if (!settings.note.empty()) file.notes.push_back(settings.note);
    if (settings.format == ImageFormat::None) return file;
    if (width < 1 || height < 1 || width > 20000 || height > 20000) {
        file.error = "a picture of " + std::to_string(width) + " x " + std::to_string(height) +
                     " pixels is not written (1 to 20000 a side)";
        return file;
    }

    ComPtr<IWICImagingFactory> factory;
    HRESULT hr = CreateFactory(factory);
    if (FAILED(hr)) {
        file.error = "the imaging codecs are not available: " + Hex(hr);
        return file;
    }
    // Always 640 x 480; the requested size is reached by the scaler further down.
    std::vector<BYTE> drawing = RenderDrawing();
    // Transparent paper: the paper's pixels (white) get alpha 0.
    if (settings.transparentPaper) {
        // Done before scaling, while paper pixels are still exactly white; interpolation mixes
        // them with their neighbours along the edges.
        for (size_t i = 0; i + 3 < drawing.size(); i += 4)
            if (drawing[i] == 255 && drawing[i + 1] == 255 && drawing[i + 2] == 255)
                drawing[i + 3] = 0;
    }
    ComPtr<IWICBitmap> original;
    if (drawing.empty() ||
        FAILED(hr = factory->CreateBitmapFromMemory(
                   kDrawingWidth, kDrawingHeight, GUID_WICPixelFormat32bppBGRA, kDrawingWidth * 4,
                   static_cast<UINT>(drawing.size()), drawing.data(), &original))) {
        file.error = "the drawing cannot be made: " + Hex(hr);
        return file;
    }

    // Scaling is the host's part: the codecs' scaler makes the size the dialog gave back.
    IWICBitmapSource* scaled = original.Get();
    // `scaled` and `pixels` are borrowed pointers into the holders of this function. The codecs'
    // sources work on demand, so scaling and conversion may not run until Encode pulls the pixels,
    // and the holders have to live until then.
    ComPtr<IWICBitmapScaler> scaler;
    // At the drawing's own size the scaler is left out and the pixels pass unchanged.
    if (width != kDrawingWidth || height != kDrawingHeight) {
        if (FAILED(hr = factory->CreateBitmapScaler(&scaler)) ||
            FAILED(hr = scaler->Initialize(original.Get(), width, height,
                                           WICBitmapInterpolationModeFant))) {
            file.error = "the scaler: " + Hex(hr);
            return file;
        }
        scaled = scaler.Get();
    }

    // The reduction to the chosen pixel layout: a palette made from the picture for 8 bit.
    ComPtr<IWICPalette> palette;
    ComPtr<IWICFormatConverter> converter;
    ComPtr<IWICBitmap> reduced;
    IWICBitmapSource* pixels = nullptr;
    // The palette calls run for the 8 bit layout only; otherwise the holder stays empty, which
    // Encode takes as no palette. It is made from the scaled picture, whose blended colours are
    // the ones to be matched. FALSE adds no transparent colour.
    if (settings.pixels == PixelLayout::Indexed8 &&
        (FAILED(hr = factory->CreatePalette(&palette)) ||
         FAILED(hr = palette->InitializeFromBitmap(scaled, 256, FALSE)))) {
        file.error = "the palette: " + Hex(hr);
        return file;
    }
    hr = factory->CreateFormatConverter(&converter);
    if (SUCCEEDED(hr))
        hr = converter->Initialize(scaled, PixelFormat(settings.pixels), WICBitmapDitherTypeNone,
                                   palette.Get(), 0, WICBitmapPaletteTypeCustom);
    if (SUCCEEDED(hr))
        pixels = converter.Get();
    else if (settings.pixels == PixelLayout::Bgr555 &&
             ReduceTo555(factory.Get(), scaled, reduced)) {
        file.notes.push_back("the codecs' converter has no 16bppBGR555 output (" + Hex(hr) +
                             "): the demo reduces the colours itself");
        pixels = reduced.Get();
    } else {
        file.error =
            std::string("the reduction to ") + LayoutName(settings.pixels) + ": " + Hex(hr);
        return file;
    }

    // The transparent entry is the paper's: the colour of the top left corner.
    int transparentIndex = -1;
    if (settings.transparentEntry) {
        // A single byte holds the pixel in the 8 bit layout, where it is the palette index. If the
        // copy fails, the index stays -1 and no entry is marked.
        BYTE corner = 0;
        WICRect one = {0, 0, 1, 1};
        if (SUCCEEDED(pixels->CopyPixels(&one, 1, 1, &corner))) transparentIndex = corner;
    }

    // Written beside the target under another name, then put in its place.
    const std::wstring::size_type slash = path.find_last_of(L"\\/");
    const std::wstring folder =
        slash == std::wstring::npos ? std::wstring(L".") : path.substr(0, slash + 1);
    wchar_t temp[MAX_PATH];
    // With 0 as the number, the call picks an unused name and creates the empty file at once, so a
    // failure after this point has a file to remove.
    if (!GetTempFileNameW(folder.c_str(), L"isv", 0, temp)) {
        file.error = "no temporary file can be made in " + Utf8(folder);
        return file;
    }
    std::string fail;
    const bool ok =
        Encode(factory.Get(), temp, pixels, palette.Get(), transparentIndex, file, fail);
    if (!ok ||
        !MoveFileExW(temp, path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_COPY_ALLOWED)) {
        DeleteFileW(temp);
        file.error =
            ok ? "the file cannot be put in place (error " + std::to_string(GetLastError()) + ")"
               : fail;
        // Encode may have set this before it failed, and no file has the entry now.
        file.transparent = false;
        return file;
    }
    // Set only after the move, so a true value means the file stands under its final name.
    file.written = true;
    // Encode reports a GIF's transparent entry; alpha 0 paper is part of the pixels and is added
    // here.
    file.transparent = file.transparent || settings.transparentPaper;
    // Measured on the finished file, so that CheckWritten can later notice a change in size.
    file.bytes = BytesOnDisk(path);
    return file;
}

// Decodes the first frame and gathers what CheckWritten compares. `ok` is set last; when the file
// cannot be opened as an image, only `error` is filled.
DecodedFile ReadBack(const std::wstring& path) {
    DecodedFile d;
    ComPtr<IWICImagingFactory> factory;
    ComPtr<IWICBitmapDecoder> decoder;
    ComPtr<IWICBitmapFrameDecode> frame;
    HRESULT hr = CreateFactory(factory);
    if (SUCCEEDED(hr))
        hr = factory->CreateDecoderFromFilename(path.c_str(), nullptr, GENERIC_READ,
                                                WICDecodeMetadataCacheOnDemand, &decoder);
    if (SUCCEEDED(hr)) hr = decoder->GetFrame(0, &frame);
    if (FAILED(hr)) {
        d.error = "the codecs cannot read " + Utf8(path) + ": " + Hex(hr);
        return d;
    }
    GUID container = {};
    WICPixelFormatGUID format = {};
    UINT w = 0, h = 0;
    decoder->GetContainerFormat(&container);
    frame->GetPixelFormat(&format);
    frame->GetSize(&w, &h);
    d.format = ContainerName(container);
    d.pixelFormat = PixelFormatName(format);
    d.width = static_cast<int>(w);
    d.height = static_cast<int>(h);
    ComPtr<IWICMetadataQueryReader> meta;
    // Only a GIF has this extension. If the metadata cannot be read, the file counts as having no
    // transparent entry.
    if (IsEqualGUID(container, GUID_ContainerFormatGif) &&
        SUCCEEDED(frame->GetMetadataQueryReader(&meta))) {
        PROPVARIANT flag;
        PropVariantInit(&flag);
        if (SUCCEEDED(meta->GetMetadataByName(L"/grctlext/TransparencyFlag", &flag)))
            d.transparent = flag.vt == VT_BOOL && flag.boolVal != VARIANT_FALSE;
        PropVariantClear(&flag);
    }
    BYTE corner[4] = {};
    WICRect one = {0, 0, 1, 1};
    // Four bytes hold one BGRA pixel, so the layout is tested before the copy. The top left corner
    // is paper, as no shape of the drawing reaches it.
    if (IsEqualGUID(format, GUID_WICPixelFormat32bppBGRA) &&
        SUCCEEDED(frame->CopyPixels(&one, 4, 4, corner)))
        d.transparent = corner[3] == 0;
    // Read from the file's bytes by the parser above, independently of the codecs that wrote it.
    if (IsEqualGUID(container, GUID_ContainerFormatTiff)) d.compression = TiffCompressionTag(path);
    d.bytes = BytesOnDisk(path);
    d.ok = true;
    return d;
}

std::string DescribeWritten(const WrittenFile& f) {
    std::string text;
    if (f.written) {
        std::string format = FormatName(f.settings.format);
        // Half a percent is added because the cast to int cuts off the fraction.
        if (f.settings.format == ImageFormat::Jpeg)
            format += ", quality " +
                      std::to_string(static_cast<int>(f.settings.quality * 100 + 0.5f)) +
                      " percent";
        // For a GIF the line tells what the file got, which can be less than was asked. For a TIFF
        // it repeats the request, and only CheckWritten looks at the real compression.
        if (f.settings.format == ImageFormat::Gif)
            format += f.transparent ? ", with a transparent entry" : ", no transparent entry";
        if (f.settings.format == ImageFormat::Tiff)
            format += f.settings.lzw ? ", LZW compression asked" : ", uncompressed";
        if (f.settings.transparentPaper) format += ", the paper transparent (alpha 0)";
        text += "saved:       " + Utf8(f.path) + "\n";
        text += "format:      " + format + "\n";
        text += "pixels:      " + std::to_string(f.width) + " x " + std::to_string(f.height) +
                ", " + LayoutName(f.settings.pixels) + "\n";
        text += "bytes:       " + std::to_string(f.bytes) + "\n";
    } else {
        // Format None leaves the error empty, so the line then reads just "nothing".
        text += "saved:       nothing" + (f.error.empty() ? std::string() : " (" + f.error + ")") +
                "\n";
    }
    for (const std::string& note : f.notes) text += "note:        " + note + "\n";
    return text;
}

// Stops early when there is no file or it cannot be decoded, as nothing could be compared. After
// that it goes through every comparison and collects all differences.
std::vector<std::string> CheckWritten(const WrittenFile& f, std::vector<std::string>* limits) {
    std::vector<std::string> problems;
    if (!f.written) {
        problems.push_back("no file was written" +
                           (f.error.empty() ? std::string() : ": " + f.error));
        return problems;
    }
    const DecodedFile d = ReadBack(f.path);
    if (!d.ok) {
        problems.push_back(d.error);
        return problems;
    }
    // Both sides are names from FormatName, or a GUID text for an unknown container, so a plain
    // string comparison is enough.
    if (d.format != FormatName(f.settings.format))
        problems.push_back("the file is " + d.format + ", not " + FormatName(f.settings.format));
    if (d.width != f.width || d.height != f.height)
        problems.push_back("the file has " + std::to_string(d.width) + " x " +
                           std::to_string(d.height) + " pixels, the dialog gave " +
                           std::to_string(f.width) + " x " + std::to_string(f.height));
    if (d.pixelFormat != LayoutName(f.settings.pixels))
        problems.push_back("the file's pixel format is " + d.pixelFormat + ", not " +
                           LayoutName(f.settings.pixels));
    if (d.transparent != f.transparent)
        problems.push_back(std::string("the file ") + (d.transparent ? "has" : "lacks") +
                           (f.settings.format == ImageFormat::Gif ? " a transparent entry"
                                                                  : " transparent paper"));
    // TIFF's Compression tag: 5 for LZW, 1 for none. Wine 8's encoder takes the option and writes
    // every file uncompressed: said as that platform's limit.
    const int asked = f.settings.lzw ? 5 : 1;
    if (f.settings.format == ImageFormat::Tiff && d.compression != asked) {
        const std::string wine = WineVersion();
        // Excused only if LZW was asked, the tag says uncompressed, the version starts with "8."
        // and the caller passed a list. "8.0" matches, "18.0" does not. A missing tag (0), or a
        // null `limits`, makes it an ordinary problem.
        if (asked == 5 && d.compression == 1 && wine.compare(0, 2, "8.") == 0 && limits) {
            limits->push_back("LIMIT: the TIFF encoder of Wine " + wine +
                              " took TiffCompressionMethod LZW and wrote the file uncompressed "
                              "(Compression tag 1)");
        } else {
            problems.push_back("the TIFF file's Compression tag is " +
                               std::to_string(d.compression) + ", not " + std::to_string(asked));
        }
    }
    // The size was taken right after the save, so a difference means the file has changed since.
    if (d.bytes != f.bytes)
        problems.push_back("the file has " + std::to_string(d.bytes) + " bytes, " +
                           std::to_string(f.bytes) + " were written");
    return problems;
}

}  // namespace demo
