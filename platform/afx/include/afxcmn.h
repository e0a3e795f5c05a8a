// afxlite: wrappers of the common controls.
#ifndef AFXLITE_AFXCMN_H
#define AFXLITE_AFXCMN_H

#include "afxwin.h"
#include <commctrl.h>

// A thin trackbar wrapper whose methods send messages to the attached window, so Create or Attach
// has to come before the others.
class AFXLITE_API CSliderCtrl : public CWnd {
public:
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                UINT nID);  // "msctls_trackbar32"
    void SetRange(int nMin, int nMax, BOOL bRedraw = FALSE);
    void SetPos(int nPos);
    int GetRangeMin() const;
    int GetRangeMax() const;
};

#endif  // AFXLITE_AFXCMN_H
