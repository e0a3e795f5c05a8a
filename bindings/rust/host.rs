//! A sample host of imagesavew.dll in Rust. It opens the dialog twice, with a thread timer of its
//! own that presses the dialog's buttons as a user would: the first time Cancel (through the
//! interface as C has it, to show that a cancel writes only `pszPath`), the second time Save
//! (through `show_dialog`), and compares every field of what came back. Exit code 0 when all is
//! as expected.
//!
//!   rustc --edition 2021 --target x86_64-pc-windows-gnu -L native=<sdk>/lib host.rs
mod imagesavew;

use imagesavew::*;
use std::cell::Cell;
use std::path::PathBuf;
use std::ptr;

type WPARAM = usize;
type LPARAM = isize;
type LRESULT = isize;
type TIMERPROC = unsafe extern "system" fn(HWND, UINT, usize, DWORD);
type WNDENUMPROC = unsafe extern "system" fn(HWND, LPARAM) -> BOOL;

#[link(name = "user32")]
extern "system" {
    fn SetTimer(hwnd: HWND, id: usize, elapse: UINT, func: Option<TIMERPROC>) -> usize;
    fn KillTimer(hwnd: HWND, id: usize) -> BOOL;
    fn EnumThreadWindows(thread: DWORD, func: WNDENUMPROC, param: LPARAM) -> BOOL;
    fn IsWindow(hwnd: HWND) -> BOOL;
    fn IsWindowVisible(hwnd: HWND) -> BOOL;
    fn GetClassNameW(hwnd: HWND, name: *mut u16, max: i32) -> i32;
    fn GetDlgItem(hwnd: HWND, id: i32) -> HWND;
    fn SendMessageW(hwnd: HWND, msg: UINT, w: WPARAM, l: LPARAM) -> LRESULT;
}
#[link(name = "kernel32")]
extern "system" {
    fn GetCurrentThreadId() -> DWORD;
}

const IDOK: i32 = 1;
const IDCANCEL: i32 = 2;
const BM_CLICK: UINT = 0x00F5;

thread_local! {
    static DIALOG: Cell<HWND> = Cell::new(ptr::null_mut());
    static BUTTON: Cell<i32> = Cell::new(IDCANCEL);
    static TICKS: Cell<u32> = Cell::new(0);
}

unsafe extern "system" fn find_dialog(hwnd: HWND, _: LPARAM) -> BOOL {
    let mut name = [0u16; 16];
    let n = GetClassNameW(hwnd, name.as_mut_ptr(), 16);
    if IsWindowVisible(hwnd) != 0 && String::from_utf16_lossy(&name[..n.max(0) as usize]) == "#32770" {
        DIALOG.with(|d| d.set(hwnd));
        return 0;
    }
    1
}

/// Every 50 ms: find the dialog; once it has been shown for a few ticks, press the button of this
/// opening (again every second, should the first press come too early).
unsafe extern "system" fn on_tick(_: HWND, _: UINT, _: usize, _: DWORD) {
    let ticks = TICKS.with(|t| {
        t.set(t.get() + 1);
        t.get()
    });
    let dialog = DIALOG.with(|d| d.get());
    if dialog.is_null() || IsWindow(dialog) == 0 {
        DIALOG.with(|d| d.set(ptr::null_mut()));
        EnumThreadWindows(GetCurrentThreadId(), find_dialog, 0);
        TICKS.with(|t| t.set(0));
        return;
    }
    if ticks % 20 == 4 {
        let button = GetDlgItem(dialog, BUTTON.with(|b| b.get()));
        if !button.is_null() {
            SendMessageW(button, BM_CLICK, 0, 0);
        }
    }
}

/// Opens the dialog with the timer pressing `button`.
fn with_button<T>(button: i32, show: impl FnOnce() -> T) -> T {
    BUTTON.with(|b| b.set(button));
    DIALOG.with(|d| d.set(ptr::null_mut()));
    TICKS.with(|t| t.set(0));
    // SAFETY: a thread timer with a callback; killed before returning.
    let timer = unsafe { SetTimer(ptr::null_mut(), 0, 50, Some(on_tick)) };
    let answer = show();
    unsafe { KillTimer(ptr::null_mut(), timer) };
    answer
}

struct Checks {
    failures: u32,
}

impl Checks {
    fn check(&mut self, ok: bool, what: &str) {
        println!("{}: {}", if ok { "ok" } else { "FAILED" }, what);
        if !ok {
            self.failures += 1;
        }
    }
}

fn main() {
    let mut c = Checks { failures: 0 };
    let folder: PathBuf = std::env::current_dir().expect("the current folder");
    let options = Options {
        title: Some("Rust host".into()),
        filters: vec![Filter::new("Windows Bitmap (*.bmp)", "*.bmp", 2), Filter::new("JPEG (*.jpg)", "*.jpg;*.jpeg", 8)],
        filter_index: 0,
        folder: Some(folder.clone()),
        file_name: Some("picture.jpg".into()),
        default_extension: Some("jpg".into()),
        width: 800,
        height: 600,
        aspect: (4, 3),
        max_size: (3000, 3000),
        bit_depth: 24,
        compressed: true,
        compress_percent: 60,
        language: 0x0409,
        client: GUID { Data1: 0x5e1f_a3c2, Data2: 0x4b7d, Data3: 0x4c1a, Data4: [0x9e, 0x31, 0x0b, 0x52, 0x6d, 0x88, 0x14, 0xa7] },
        ..Options::default()
    };

    let (major, minor) = version();
    c.check((major, minor) == (IMAGESAVE_VERSION_MAJOR, IMAGESAVE_VERSION_MINOR), &format!("interface version {}.{}", major, minor));

    // Cancel, through the interface as C has it: every result field but pszPath stays as it was.
    let name = wide_z("picture.jpg");
    let bmp = (wide_z("Windows Bitmap (*.bmp)"), wide_z("*.bmp"));
    let jpg = (wide_z("JPEG (*.jpg)"), wide_z("*.jpg;*.jpeg"));
    let filters = [
        IMAGESAVE_FILTER { pszName: bmp.0.as_ptr(), pszSpec: bmp.1.as_ptr(), nFileType: 2 },
        IMAGESAVE_FILTER { pszName: jpg.0.as_ptr(), pszSpec: jpg.1.as_ptr(), nFileType: 8 },
    ];
    let raw = IMAGESAVE_OPTIONS {
        pFilters: filters.as_ptr(),
        nFilters: 2,
        pszFileName: name.as_ptr(),
        nWidth: 800,
        nHeight: 600,
        nBitDepth: 24,
        ..IMAGESAVE_OPTIONS::default()
    };
    let unset = wide_z("unset");
    let before = IMAGESAVE_RESULT {
        pszPath: unset.as_ptr() as LPWSTR,
        nFilterIndex: 7,
        nFileType: -7,
        nWidth: 1,
        nHeight: 2,
        nBitDepth: 3,
        bCompressed: 4,
        nCompressPercent: 5,
        bTransparent: 6,
        ..IMAGESAVE_RESULT::default()
    };
    let mut r = before;
    let hr = with_button(IDCANCEL, || unsafe { ImageSaveShowDialog(&raw, &mut r) });
    println!("cancel: answer 0x{:08x}", hr as u32);
    c.check(hr == HRESULT_CANCELLED, "cancelled: HRESULT_FROM_WIN32(ERROR_CANCELLED)");
    c.check(r.pszPath.is_null(), "cancelled: pszPath NULL");
    c.check(
        (r.cbSize, r.nFilterIndex, r.nFileType, r.nWidth, r.nHeight, r.nBitDepth, r.bCompressed, r.nCompressPercent, r.bTransparent)
            == (before.cbSize, 7, -7, 1, 2, 3, 4, 5, 6),
        "cancelled: every other field as it was",
    );

    // Save, through the safe wrapper: the path and every value as the dialog showed them.
    let answer = with_button(IDOK, || show_dialog(&options));
    let expected = Saved {
        path: folder.join("picture.jpg"),
        filter_index: 2,
        file_type: 8,
        width: 800,
        height: 600,
        bit_depth: 24,
        compressed: true,
        compress_percent: 60,
        transparent: false,
    };
    match answer {
        Ok(Some(saved)) => {
            println!("saved: {:?}", saved);
            c.check(saved == expected, "saved: every field as expected");
            if saved != expected {
                println!("expected: {:?}", expected);
            }
        }
        other => c.check(false, &format!("saved: the dialog answered {:?}", other)),
    }

    let mut bad = options.clone();
    bad.file_name = Some("pic\0ture.jpg".into());
    c.check(show_dialog(&bad) == Err(E_INVALIDARG), "a name with a NUL in it: E_INVALIDARG, nothing shown");
    std::process::exit(if c.failures == 0 { 0 } else { 1 });
}

fn wide_z(text: &str) -> Vec<u16> {
    text.encode_utf16().chain(std::iter::once(0)).collect()
}
