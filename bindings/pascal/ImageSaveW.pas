{ imagesavew.dll from Free Pascal and Delphi: the image save dialog on the platform's modern file
  save dialog. The records are laid out as C lays out the structures of imagesavew.h (natural
  alignment, with the padding C puts in), the functions are imported by name, stdcall (WINAPI).
  No import library is needed: ship imagesavew.dll beside the program.

  Both structures only grow at their end: cbSize tells the DLL which version the caller filled in
  (SizeOf(IMAGESAVE_OPTIONS), or IMAGESAVE_OPTIONS_SIZE_1_0 for a 1.0 host). }
unit ImageSaveW;

{$IFDEF FPC}
  {$MODE DELPHI}
  {$PACKRECORDS C}
{$ELSE}
  {$ALIGN 8}
{$ENDIF}

interface

uses
  Windows;

const
  IMAGESAVE_OVERWRITE_PROMPT = $0001;  { ask before replacing an existing file }
  IMAGESAVE_FIXED_SIZE       = $0002;  { size shown but not editable }
  IMAGESAVE_HIDE_TRANSPARENT = $0004;  { no Transparent control }
  IMAGESAVE_DEFAULT_FOLDER   = $0008;  { pszFolder only where the platform remembers none }

  IMAGESAVE_VERSION_MAJOR = 1;
  IMAGESAVE_VERSION_MINOR = 1;

  IMAGESAVE_DEPTH_8  = $01;
  IMAGESAVE_DEPTH_16 = $02;
  IMAGESAVE_DEPTH_24 = $04;
  IMAGESAVE_DEPTH_32 = $08;
  IMAGESAVE_FORMAT_PERCENT    = $0001;  { the percentage shows while Compressed is checked }
  IMAGESAVE_FORMAT_SIZE_CHECK = $0002;  { sizes above the limits get the large-image warning }

  { The size of IMAGESAVE_OPTIONS as interface 1.0 knew it: a 1.0 host's cbSize. }
  IMAGESAVE_OPTIONS_SIZE_1_0 = {$IFDEF WIN64} 112 {$ELSE} 80 {$ENDIF};

  { The answer of a cancelled dialog: HRESULT_FROM_WIN32(ERROR_CANCELLED). }
  IMAGESAVE_CANCELLED = HRESULT($800704C7);

type
  PIMAGESAVE_FORMAT = ^IMAGESAVE_FORMAT;
  IMAGESAVE_FORMAT = record            { a file-type code described by the host }
    nFileType: Integer;
    dwDepths: DWORD;                   { IMAGESAVE_DEPTH_* offered; 0: no image attributes }
    dwCompressedDepths: DWORD;         { with these depths "Compressed" can be changed }
    dwTransparentDepths: DWORD;        { with these depths "Transparent" can be changed }
    dwFlags: DWORD;                    { IMAGESAVE_FORMAT_* }
  end;
  TImageSaveFormat = IMAGESAVE_FORMAT;

  PIMAGESAVE_FILTER = ^IMAGESAVE_FILTER;
  IMAGESAVE_FILTER = record
    pszName: LPCWSTR;
    pszSpec: LPCWSTR;
    nFileType: Integer;
  end;
  TImageSaveFilter = IMAGESAVE_FILTER;

  PIMAGESAVE_OPTIONS = ^IMAGESAVE_OPTIONS;
  IMAGESAVE_OPTIONS = record
    cbSize: DWORD;
    hwndOwner: HWND;
    pszTitle: LPCWSTR;
    pFilters: PIMAGESAVE_FILTER;
    nFilters: UINT;
    nFilterIndex: UINT;                { 1-based; 0: by the initial name's extension, else the first }
    pszFolder: LPCWSTR;                { each may be nil; the extension without '.' }
    pszFileName: LPCWSTR;
    pszDefaultExtension: LPCWSTR;
    dwFlags: DWORD;
    nWidth: Integer;
    nHeight: Integer;
    nAspectWidth: UINT;                { 0, 0: not linked }
    nAspectHeight: UINT;
    nMaxWidth: Integer;                { larger gets the large-image warning; 0: no limit }
    nMaxHeight: Integer;
    nBitDepth: Integer;
    bCompressed: BOOL;
    nCompressPercent: Integer;
    bTransparent: BOOL;
    { 1.1 }
    pszLargeImageWarning: LPCWSTR;     { nil: the DLL's own text in the dialog's language }
    pFormats: PIMAGESAVE_FORMAT;
    nFormats: UINT;
    wLanguage: LANGID;                 { 0: the user's preferred UI languages }
    guidClient: TGUID;                 { all zero: none }
  end;
  TImageSaveOptions = IMAGESAVE_OPTIONS;

  PIMAGESAVE_RESULT = ^IMAGESAVE_RESULT;
  IMAGESAVE_RESULT = record
    cbSize: DWORD;
    pszPath: LPWSTR;                   { the full path, freed by the caller with CoTaskMemFree }
    nFilterIndex: UINT;
    nFileType: Integer;
    nWidth: Integer;
    nHeight: Integer;
    nBitDepth: Integer;
    bCompressed: BOOL;
    nCompressPercent: Integer;
    bTransparent: BOOL;
  end;
  TImageSaveResult = IMAGESAVE_RESULT;

{ S_OK: a file was chosen, every result field set. IMAGESAVE_CANCELLED: cancelled, only pszPath
  written (nil). E_POINTER / E_INVALIDARG: bad arguments, nothing shown. RPC_E_CHANGED_MODE: a
  thread of the multithreaded apartment. Any other error is the platform's. }
function ImageSaveShowDialog(pOptions: PIMAGESAVE_OPTIONS; pResult: PIMAGESAVE_RESULT): HRESULT; stdcall;
{ MAKELONG(minor, major) }
function ImageSaveGetVersion: DWORD; stdcall;

{ ImageSaveShowDialog with the result's cbSize set, and on S_OK the path copied into Path and the
  DLL's memory freed (Res.pszPath is then nil). }
function ImageSaveShow(const Options: IMAGESAVE_OPTIONS; out Res: IMAGESAVE_RESULT;
  out Path: UnicodeString): HRESULT;

implementation

function ImageSaveShowDialog; external 'imagesavew.dll' name 'ImageSaveShowDialog';
function ImageSaveGetVersion; external 'imagesavew.dll' name 'ImageSaveGetVersion';

procedure FreeTaskMemory(pv: Pointer); stdcall; external 'ole32.dll' name 'CoTaskMemFree';

function ImageSaveShow(const Options: IMAGESAVE_OPTIONS; out Res: IMAGESAVE_RESULT;
  out Path: UnicodeString): HRESULT;
begin
  FillChar(Res, SizeOf(Res), 0);
  Res.cbSize := SizeOf(Res);
  Path := '';
  Result := ImageSaveShowDialog(@Options, @Res);
  if Res.pszPath <> nil then
  begin
    Path := Res.pszPath;
    FreeTaskMemory(Res.pszPath);
    Res.pszPath := nil;
  end;
end;

end.
