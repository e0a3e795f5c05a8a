//! imagesavew.dll from Rust: the image save dialog on the platform's modern file save dialog.
//!
//! Two layers:
//! - the interface as the C header has it (`IMAGESAVE_OPTIONS`, `IMAGESAVE_RESULT`,
//!   `ImageSaveShowDialog`, ...), `#[repr(C)]` and `extern "system"` (stdcall on 32-bit x86);
//! - [`show_dialog`]: Rust's own types in and out, the path handed back as a `PathBuf` and the
//!   DLL's memory freed.
//!
//! Put this file beside your `main.rs` (`mod imagesavew;`) and link with `-L native=<sdk>/lib`
//! (the linker takes `libimagesavew.dll.a`); ship `imagesavew.dll` beside the program.
#![allow(non_camel_case_types, non_snake_case, dead_code)]

use std::ffi::{c_void, OsStr, OsString};
use std::os::windows::ffi::{OsStrExt, OsStringExt};
use std::path::PathBuf;
use std::ptr;

pub type BOOL = i32;
pub type DWORD = u32;
pub type UINT = u32;
pub type LANGID = u16;
pub type HRESULT = i32;
pub type HWND = *mut c_void;
pub type LPCWSTR = *const u16;
pub type LPWSTR = *mut u16;

#[repr(C)]
#[derive(Clone, Copy, Debug, Default, PartialEq, Eq)]
pub struct GUID {
    pub Data1: u32,
    pub Data2: u16,
    pub Data3: u16,
    pub Data4: [u8; 8],
}

pub const IMAGESAVE_OVERWRITE_PROMPT: DWORD = 0x0001;
pub const IMAGESAVE_FIXED_SIZE: DWORD = 0x0002;
pub const IMAGESAVE_HIDE_TRANSPARENT: DWORD = 0x0004;
pub const IMAGESAVE_DEFAULT_FOLDER: DWORD = 0x0008;

pub const IMAGESAVE_VERSION_MAJOR: u16 = 1;
pub const IMAGESAVE_VERSION_MINOR: u16 = 1;

pub const IMAGESAVE_DEPTH_8: DWORD = 0x01;
pub const IMAGESAVE_DEPTH_16: DWORD = 0x02;
pub const IMAGESAVE_DEPTH_24: DWORD = 0x04;
pub const IMAGESAVE_DEPTH_32: DWORD = 0x08;
pub const IMAGESAVE_FORMAT_PERCENT: DWORD = 0x0001;
pub const IMAGESAVE_FORMAT_SIZE_CHECK: DWORD = 0x0002;

/// The answer of a cancelled dialog: HRESULT_FROM_WIN32(ERROR_CANCELLED).
pub const HRESULT_CANCELLED: HRESULT = 0x8007_04C7_u32 as HRESULT;
pub const E_POINTER: HRESULT = 0x8000_4003_u32 as HRESULT;
pub const E_INVALIDARG: HRESULT = 0x8007_0057_u32 as HRESULT;

/// A file-type code described by the host.
#[repr(C)]
#[derive(Clone, Copy, Debug, Default, PartialEq, Eq)]
pub struct IMAGESAVE_FORMAT {
    pub nFileType: i32,
    pub dwDepths: DWORD,
    pub dwCompressedDepths: DWORD,
    pub dwTransparentDepths: DWORD,
    pub dwFlags: DWORD,
}

#[repr(C)]
#[derive(Clone, Copy, Debug)]
pub struct IMAGESAVE_FILTER {
    pub pszName: LPCWSTR,
    pub pszSpec: LPCWSTR,
    pub nFileType: i32,
}

#[repr(C)]
#[derive(Clone, Copy, Debug)]
pub struct IMAGESAVE_OPTIONS {
    pub cbSize: DWORD,
    pub hwndOwner: HWND,
    pub pszTitle: LPCWSTR,
    pub pFilters: *const IMAGESAVE_FILTER,
    pub nFilters: UINT,
    pub nFilterIndex: UINT,
    pub pszFolder: LPCWSTR,
    pub pszFileName: LPCWSTR,
    pub pszDefaultExtension: LPCWSTR,
    pub dwFlags: DWORD,
    pub nWidth: i32,
    pub nHeight: i32,
    pub nAspectWidth: UINT,
    pub nAspectHeight: UINT,
    pub nMaxWidth: i32,
    pub nMaxHeight: i32,
    pub nBitDepth: i32,
    pub bCompressed: BOOL,
    pub nCompressPercent: i32,
    pub bTransparent: BOOL,
    // 1.1
    pub pszLargeImageWarning: LPCWSTR,
    pub pFormats: *const IMAGESAVE_FORMAT,
    pub nFormats: UINT,
    pub wLanguage: LANGID,
    pub guidClient: GUID,
}

impl Default for IMAGESAVE_OPTIONS {
    /// Every field 0 or null, `cbSize` this version's size.
    fn default() -> Self {
        // SAFETY: every field is an integer, a raw pointer or a GUID, for which all zero is valid.
        let mut o: Self = unsafe { std::mem::zeroed() };
        o.cbSize = std::mem::size_of::<Self>() as DWORD;
        o
    }
}

/// The size of `IMAGESAVE_OPTIONS` as interface 1.0 knew it (a 1.0 host's `cbSize`): the offset
/// of its first 1.1 field.
#[cfg(target_pointer_width = "64")]
pub const IMAGESAVE_OPTIONS_SIZE_1_0: DWORD = 112;
#[cfg(target_pointer_width = "32")]
pub const IMAGESAVE_OPTIONS_SIZE_1_0: DWORD = 80;

#[repr(C)]
#[derive(Clone, Copy, Debug)]
pub struct IMAGESAVE_RESULT {
    pub cbSize: DWORD,
    /// The full path; freed by the caller with `CoTaskMemFree`.
    pub pszPath: LPWSTR,
    pub nFilterIndex: UINT,
    pub nFileType: i32,
    pub nWidth: i32,
    pub nHeight: i32,
    pub nBitDepth: i32,
    pub bCompressed: BOOL,
    pub nCompressPercent: i32,
    pub bTransparent: BOOL,
}

impl Default for IMAGESAVE_RESULT {
    /// Every field 0 or null, `cbSize` the structure's size.
    fn default() -> Self {
        // SAFETY: every field is an integer or a raw pointer, for which all zero is valid.
        let mut r: Self = unsafe { std::mem::zeroed() };
        r.cbSize = std::mem::size_of::<Self>() as DWORD;
        r
    }
}

#[link(name = "imagesavew")]
extern "system" {
    /// S_OK: a file was chosen, every result field set. HRESULT_CANCELLED: cancelled, only
    /// `pszPath` written (null). E_POINTER / E_INVALIDARG: bad arguments, nothing shown.
    pub fn ImageSaveShowDialog(pOptions: *const IMAGESAVE_OPTIONS, pResult: *mut IMAGESAVE_RESULT) -> HRESULT;
    /// MAKELONG(minor, major).
    pub fn ImageSaveGetVersion() -> DWORD;
}

#[link(name = "ole32")]
extern "system" {
    pub fn CoTaskMemFree(pv: *mut c_void);
}

/// The interface's version as (major, minor).
pub fn version() -> (u16, u16) {
    // SAFETY: no arguments, no state.
    let v = unsafe { ImageSaveGetVersion() };
    ((v >> 16) as u16, (v & 0xFFFF) as u16)
}

/// One entry of the type list: its name, its pattern (`*.jpg;*.jpeg`) and the host's code.
#[derive(Clone, Debug, PartialEq, Eq)]
pub struct Filter {
    pub name: OsString,
    pub spec: OsString,
    pub file_type: i32,
}

impl Filter {
    pub fn new(name: impl AsRef<OsStr>, spec: impl AsRef<OsStr>, file_type: i32) -> Self {
        Filter { name: name.as_ref().to_owned(), spec: spec.as_ref().to_owned(), file_type }
    }
}

/// What the dialog opens with; the fields mean what the fields of `IMAGESAVE_OPTIONS` mean.
#[derive(Clone, Debug)]
pub struct Options {
    pub owner: HWND,
    pub title: Option<OsString>,
    pub filters: Vec<Filter>,
    /// 1-based; 0: by the initial name's extension, else the first.
    pub filter_index: u32,
    pub folder: Option<PathBuf>,
    pub file_name: Option<OsString>,
    /// Without '.'.
    pub default_extension: Option<OsString>,
    pub flags: DWORD,
    pub width: i32,
    pub height: i32,
    /// 0, 0: not linked.
    pub aspect: (u32, u32),
    /// Larger sizes get the large-image warning; 0: no limit.
    pub max_size: (i32, i32),
    pub bit_depth: i32,
    pub compressed: bool,
    pub compress_percent: i32,
    pub transparent: bool,
    /// None: the DLL's own text in the dialog's language.
    pub large_image_warning: Option<OsString>,
    pub formats: Vec<IMAGESAVE_FORMAT>,
    /// 0: the user's preferred UI languages.
    pub language: LANGID,
    /// All zero: none.
    pub client: GUID,
}

impl Default for Options {
    fn default() -> Self {
        Options {
            owner: ptr::null_mut(),
            title: None,
            filters: Vec::new(),
            filter_index: 0,
            folder: None,
            file_name: None,
            default_extension: None,
            flags: 0,
            width: 0,
            height: 0,
            aspect: (0, 0),
            max_size: (0, 0),
            bit_depth: 24,
            compressed: false,
            compress_percent: 0,
            transparent: false,
            large_image_warning: None,
            formats: Vec::new(),
            language: 0,
            client: GUID::default(),
        }
    }
}

/// What the user chose when a file was chosen.
#[derive(Clone, Debug, PartialEq, Eq)]
pub struct Saved {
    /// The file system path, exact (UTF-16 taken whole into the `OsString`).
    pub path: PathBuf,
    pub filter_index: u32,
    pub file_type: i32,
    pub width: i32,
    pub height: i32,
    pub bit_depth: i32,
    pub compressed: bool,
    pub compress_percent: i32,
    pub transparent: bool,
}

/// A text as the DLL reads it: UTF-16 ending in NUL. A text with a NUL of its own would be read
/// cut, so it is refused.
fn wide(text: &OsStr) -> Result<Vec<u16>, HRESULT> {
    let mut w: Vec<u16> = text.encode_wide().collect();
    if w.contains(&0) {
        return Err(E_INVALIDARG);
    }
    w.push(0);
    Ok(w)
}

fn wide_opt(text: Option<&OsStr>) -> Result<Option<Vec<u16>>, HRESULT> {
    text.map(wide).transpose()
}

fn ptr_of(text: &Option<Vec<u16>>) -> LPCWSTR {
    text.as_ref().map_or(ptr::null(), |w| w.as_ptr())
}

/// Shows the dialog. `Ok(Some(saved))` when a file was chosen, `Ok(None)` when the user
/// cancelled, `Err(hr)` for every other answer (E_INVALIDARG also for a text with a NUL in it).
pub fn show_dialog(options: &Options) -> Result<Option<Saved>, HRESULT> {
    // The UTF-16 texts live in these vectors until the call returns.
    let names = options.filters.iter().map(|f| wide(&f.name)).collect::<Result<Vec<_>, _>>()?;
    let specs = options.filters.iter().map(|f| wide(&f.spec)).collect::<Result<Vec<_>, _>>()?;
    let filters: Vec<IMAGESAVE_FILTER> = options
        .filters
        .iter()
        .zip(names.iter().zip(specs.iter()))
        .map(|(f, (n, s))| IMAGESAVE_FILTER { pszName: n.as_ptr(), pszSpec: s.as_ptr(), nFileType: f.file_type })
        .collect();
    let title = wide_opt(options.title.as_deref())?;
    let folder = wide_opt(options.folder.as_deref().map(|p| p.as_os_str()))?;
    let file_name = wide_opt(options.file_name.as_deref())?;
    let extension = wide_opt(options.default_extension.as_deref())?;
    let warning = wide_opt(options.large_image_warning.as_deref())?;

    let raw = IMAGESAVE_OPTIONS {
        hwndOwner: options.owner,
        pszTitle: ptr_of(&title),
        pFilters: if filters.is_empty() { ptr::null() } else { filters.as_ptr() },
        nFilters: filters.len() as UINT,
        nFilterIndex: options.filter_index,
        pszFolder: ptr_of(&folder),
        pszFileName: ptr_of(&file_name),
        pszDefaultExtension: ptr_of(&extension),
        dwFlags: options.flags,
        nWidth: options.width,
        nHeight: options.height,
        nAspectWidth: options.aspect.0,
        nAspectHeight: options.aspect.1,
        nMaxWidth: options.max_size.0,
        nMaxHeight: options.max_size.1,
        nBitDepth: options.bit_depth,
        bCompressed: options.compressed as BOOL,
        nCompressPercent: options.compress_percent,
        bTransparent: options.transparent as BOOL,
        pszLargeImageWarning: ptr_of(&warning),
        pFormats: if options.formats.is_empty() { ptr::null() } else { options.formats.as_ptr() },
        nFormats: options.formats.len() as UINT,
        wLanguage: options.language,
        guidClient: options.client,
        ..IMAGESAVE_OPTIONS::default()
    };
    let mut result = IMAGESAVE_RESULT::default();
    // SAFETY: both structures are whole and of this version; every pointer in `raw` points into
    // the vectors above, which outlive the call.
    let hr = unsafe { ImageSaveShowDialog(&raw, &mut result) };
    if hr == HRESULT_CANCELLED {
        return Ok(None);
    }
    if hr != 0 {
        return Err(hr);
    }
    let path = take_path(result.pszPath);
    Ok(Some(Saved {
        path,
        filter_index: result.nFilterIndex,
        file_type: result.nFileType,
        width: result.nWidth,
        height: result.nHeight,
        bit_depth: result.nBitDepth,
        compressed: result.bCompressed != 0,
        compress_percent: result.nCompressPercent,
        transparent: result.bTransparent != 0,
    }))
}

/// The DLL's path as an owned `PathBuf`; the DLL's memory is freed.
fn take_path(p: LPWSTR) -> PathBuf {
    if p.is_null() {
        return PathBuf::new();
    }
    // SAFETY: the DLL hands back a NUL-terminated UTF-16 string from CoTaskMemAlloc.
    unsafe {
        let mut n = 0usize;
        while *p.add(n) != 0 {
            n += 1;
        }
        let text = OsString::from_wide(std::slice::from_raw_parts(p, n));
        CoTaskMemFree(p as *mut c_void);
        PathBuf::from(text)
    }
}
