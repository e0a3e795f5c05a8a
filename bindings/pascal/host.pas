{ A sample host of imagesavew.dll in Free Pascal (32 and 64-bit). It opens the dialog twice, with
  a thread timer of its own that presses the dialog's buttons as a user would: the first time
  Cancel (a cancel writes only pszPath), the second time Save, and compares every field of what
  came back. Exit code 0 when all is as expected.

    fpc -Twin64 host.pas      (or -Twin32; the unit ImageSaveW.pas beside it) }
program ImageSaveHost;

{$IFDEF FPC}
  {$MODE DELPHI}
{$ENDIF}
{$APPTYPE CONSOLE}

uses
  Windows, ImageSaveW;

const
  BM_CLICK = $00F5;
  ClientGuid: TGUID = '{5E1FA3C2-4B7D-4C1A-9E31-0B526D8814A7}';

var
  Dialog: HWND = 0;
  Button: Integer = IDCANCEL;
  Ticks: Integer = 0;
  Failures: Integer = 0;

function FindDialog(Wnd: HWND; Param: LPARAM): BOOL; stdcall;
var
  Name: array[0..15] of WideChar;
begin
  Result := True;
  if IsWindowVisible(Wnd) and (GetClassNameW(Wnd, Name, 16) > 0) and (UnicodeString(PWideChar(@Name[0])) = '#32770') then
  begin
    Dialog := Wnd;
    Result := False;
  end;
end;

{ Every 50 ms: find the dialog; once it has been shown for a few ticks, press the button of this
  opening (again every second, should the first press come too early). }
procedure OnTick(Wnd: HWND; Msg: UINT; Id: UINT_PTR; Time: DWORD); stdcall;
var
  B: HWND;
begin
  Inc(Ticks);
  if (Dialog = 0) or not IsWindow(Dialog) then
  begin
    Dialog := 0;
    EnumThreadWindows(GetCurrentThreadId, @FindDialog, 0);
    Ticks := 0;
    Exit;
  end;
  if Ticks mod 20 = 4 then
  begin
    B := GetDlgItem(Dialog, Button);
    if B <> 0 then
      SendMessageW(B, BM_CLICK, 0, 0);
  end;
end;

var
  PressTimer: UINT_PTR;

{ The timer that presses Which in the dialog about to open. }
procedure StartPressing(Which: Integer);
begin
  Button := Which;
  Dialog := 0;
  Ticks := 0;
  PressTimer := SetTimer(0, 0, 50, @OnTick);
end;

procedure StopPressing;
begin
  KillTimer(0, PressTimer);
end;

procedure Check(Ok: Boolean; const What: string);
begin
  if Ok then
    WriteLn('ok: ', What)
  else
  begin
    WriteLn('FAILED: ', What);
    Inc(Failures);
  end;
end;

function Hex(Value: DWORD): string;
const
  Digits: array[0..15] of Char = '0123456789abcdef';
var
  I: Integer;
begin
  SetLength(Result, 8);
  for I := 8 downto 1 do
  begin
    Result[I] := Digits[Value and 15];
    Value := Value shr 4;
  end;
end;

var
  Filters: array[0..1] of IMAGESAVE_FILTER;
  Options: IMAGESAVE_OPTIONS;
  Res, Before: IMAGESAVE_RESULT;
  Folder: array[0..MAX_PATH] of WideChar;
  Expected, Path: UnicodeString;
  Version: DWORD;
  Hr: HRESULT;
  Unset: UnicodeString = 'unset';
begin
  Version := ImageSaveGetVersion;
  Check(Version = DWORD(MAKELONG(IMAGESAVE_VERSION_MINOR, IMAGESAVE_VERSION_MAJOR)), 'interface version 1.1');
  GetCurrentDirectoryW(MAX_PATH, Folder);

  Filters[0].pszName := 'Windows Bitmap (*.bmp)';
  Filters[0].pszSpec := '*.bmp';
  Filters[0].nFileType := 2;
  Filters[1].pszName := 'JPEG (*.jpg)';
  Filters[1].pszSpec := '*.jpg;*.jpeg';
  Filters[1].nFileType := 8;
  FillChar(Options, SizeOf(Options), 0);
  Options.cbSize := SizeOf(Options);
  Options.pszTitle := 'Pascal host';
  Options.pFilters := @Filters[0];
  Options.nFilters := 2;
  Options.pszFolder := Folder;
  Options.pszFileName := 'picture.jpg';
  Options.pszDefaultExtension := 'jpg';
  Options.nWidth := 800;
  Options.nHeight := 600;
  Options.nAspectWidth := 4;
  Options.nAspectHeight := 3;
  Options.nMaxWidth := 3000;
  Options.nMaxHeight := 3000;
  Options.nBitDepth := 24;
  Options.bCompressed := True;
  Options.nCompressPercent := 60;
  Options.wLanguage := $0409;
  Options.guidClient := ClientGuid;

  { Cancel: every result field but pszPath stays as it was. }
  FillChar(Before, SizeOf(Before), 0);
  Before.cbSize := SizeOf(Before);
  Before.pszPath := PWideChar(Unset);
  Before.nFilterIndex := 7;
  Before.nFileType := -7;
  Before.nWidth := 1;
  Before.nHeight := 2;
  Before.nBitDepth := 3;
  Before.bCompressed := BOOL(4);
  Before.nCompressPercent := 5;
  Before.bTransparent := BOOL(6);
  Res := Before;
  StartPressing(IDCANCEL);
  Hr := ImageSaveShowDialog(@Options, @Res);
  StopPressing;
  WriteLn('cancel: answer 0x', Hex(DWORD(Hr)));
  Check(Hr = IMAGESAVE_CANCELLED, 'cancelled: HRESULT_FROM_WIN32(ERROR_CANCELLED)');
  Check(Res.pszPath = nil, 'cancelled: pszPath nil');
  Check((Res.cbSize = Before.cbSize) and (Res.nFilterIndex = 7) and (Res.nFileType = -7) and (Res.nWidth = 1) and
        (Res.nHeight = 2) and (Res.nBitDepth = 3) and (LongInt(Res.bCompressed) = 4) and
        (Res.nCompressPercent = 5) and (LongInt(Res.bTransparent) = 6), 'cancelled: every other field as it was');

  { Save: the path and every value as the dialog showed them. }
  StartPressing(IDOK);
  Hr := ImageSaveShow(Options, Res, Path);
  StopPressing;
  Expected := UnicodeString(PWideChar(Folder)) + '\picture.jpg';
  WriteLn('save: answer 0x', Hex(DWORD(Hr)), ', path ', UTF8Encode(Path));
  Check(Hr = S_OK, 'saved: S_OK');
  Check(Path = Expected, 'saved: the path is the folder and the name');
  Check(Res.pszPath = nil, 'saved: the path freed by ImageSaveShow');
  Check((Res.cbSize = SizeOf(Res)) and (Res.nFilterIndex = 2) and (Res.nFileType = 8) and
        (Res.nWidth = 800) and (Res.nHeight = 600) and (Res.nBitDepth = 24) and
        (LongInt(Res.bCompressed) = 1) and (Res.nCompressPercent = 60) and (LongInt(Res.bTransparent) = 0),
        'saved: filter 2, code 8, 800 x 600, 24 bit, compressed, 60 percent, not transparent');
  WriteLn('result: filter ', Res.nFilterIndex, ', code ', Res.nFileType, ', ', Res.nWidth, ' x ', Res.nHeight,
          ', ', Res.nBitDepth, ' bit, compressed ', LongInt(Res.bCompressed), ', ', Res.nCompressPercent,
          ' percent, transparent ', LongInt(Res.bTransparent));

  Options.cbSize := IMAGESAVE_OPTIONS_SIZE_1_0 + 4;
  Check(ImageSaveShowDialog(@Options, @Res) = E_INVALIDARG, 'a size between 1.0''s and 1.1''s: E_INVALIDARG');
  if Failures = 0 then
    ExitCode := 0
  else
    ExitCode := 1;
end.
