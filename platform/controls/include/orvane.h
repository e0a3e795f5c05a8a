// orvane: custom controls for dialog templates. RegisterAllControls() makes the
// window class "Bevel" (an etched horizontal separator, a decoration that
// never takes the focus: no tab stop, whatever its template says) available to
// every module of the process.
#ifndef ORVANE_ORVANE_H
#define ORVANE_ORVANE_H

#ifdef ORVANE_BUILD
#define ORVANE_API __declspec(dllexport)
#else
#define ORVANE_API __declspec(dllimport)
#endif

// The registry of the library's control classes.
class ORVANE_API CCustomBaseEnum {
public:
    CCustomBaseEnum();
    virtual ~CCustomBaseEnum();

    // Fills the list of the class names this registry stands for.
    void InitClassList();

    int GetClassCount() const { return m_nClasses; }
    const char* ClassNameAt(int nIndex) const;

protected:
    const char* const* m_ppszClasses;
    int m_nClasses;
};

// The registry of the "Bevel" class.
class ORVANE_API CBevelEnum : public CCustomBaseEnum {
public:
    virtual ~CBevelEnum();
};

// Registers every control class of the library (CS_GLOBALCLASS), and the
// common controls' bar classes (trackbar) that templates with these controls
// tend to hold. Returns nonzero when the classes exist afterwards; calling it
// again is harmless.
ORVANE_API int RegisterAllControls();

#endif  // ORVANE_ORVANE_H
