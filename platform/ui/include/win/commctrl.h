// Common controls: the list view (report view, owner-drawn rows, item state and the change
// notices the system's control sends), its header, image lists and the animation control (which
// records what it was asked to open and play, plat/ui_testing.h, instead of showing frames).
#pragma once

#include <win/user.h>

// Gives callers the message numbers, flags and structures for driving list views and animation
// controls, plus functions for image lists. Requests go out through SendMessageW, with an LVITEMW
// or LVCOLUMNW passed by pointer in lParam, and item changes come back to the parent as WM_NOTIFY
// pointing to an NMLISTVIEW. An image list is built with the ImageList_ functions and attached to
// a list view by LVM_SETIMAGELIST. The size assertions pin the structures to the 32-bit Windows
// layout.
VLDR_DECLARE_HANDLE(HIMAGELIST);

#define WC_LISTVIEWW u"SysListView32"
#define WC_HEADERW u"SysHeader32"

struct NMHDR {
  HWND hwndFrom;
  UINT_PTR idFrom;
  UINT code;
};
static_assert(sizeof(NMHDR) == 12);

// List-view styles.
#define LVS_ICON 0x0000u
#define LVS_REPORT 0x0001u
#define LVS_TYPEMASK 0x0003u
// LVS_ICON is zero, so the view must be found by masking and comparing, not by testing a bit.
#define LVS_SINGLESEL 0x0004u
#define LVS_SHOWSELALWAYS 0x0008u
#define LVS_OWNERDRAWFIXED 0x0400u
#define LVS_NOCOLUMNHEADER 0x4000u
#define LVS_EX_FULLROWSELECT 0x00000020u
#define LVSIL_SMALL 1

#define LVIF_TEXT 0x0001u
#define LVIF_IMAGE 0x0002u
#define LVIF_PARAM 0x0004u
#define LVIF_STATE 0x0008u
#define LVIS_FOCUSED 0x0001u
#define LVIS_SELECTED 0x0002u
#define LVNI_ALL 0x0000u
#define LVNI_FOCUSED 0x0001u
#define LVNI_SELECTED 0x0002u
#define LVCF_FMT 0x0001u
#define LVCF_WIDTH 0x0002u
#define LVCF_TEXT 0x0004u
#define LVCF_SUBITEM 0x0008u

#define LVM_FIRST 0x1000
#define LVM_GETBKCOLOR (LVM_FIRST + 0)
#define LVM_SETBKCOLOR (LVM_FIRST + 1)
#define LVM_ENSUREVISIBLE (LVM_FIRST + 19)
#define LVM_GETSTRINGWIDTHW (LVM_FIRST + 87)
#define LVM_GETIMAGELIST (LVM_FIRST + 2)
#define LVM_SETIMAGELIST (LVM_FIRST + 3)
#define LVM_GETITEMCOUNT (LVM_FIRST + 4)
#define LVM_DELETEITEM (LVM_FIRST + 8)
#define LVM_DELETEALLITEMS (LVM_FIRST + 9)
#define LVM_GETNEXTITEM (LVM_FIRST + 12)
#define LVM_GETITEMRECT (LVM_FIRST + 14)
#define LVM_GETCOLUMNWIDTH (LVM_FIRST + 29)
#define LVM_SETCOLUMNWIDTH (LVM_FIRST + 30)
#define LVM_GETHEADER (LVM_FIRST + 31)
#define LVM_SETITEMSTATE (LVM_FIRST + 43)
#define LVM_GETITEMSTATE (LVM_FIRST + 44)
#define LVM_SETEXTENDEDLISTVIEWSTYLE (LVM_FIRST + 54)
#define LVM_GETITEMW (LVM_FIRST + 75)
#define LVM_SETITEMW (LVM_FIRST + 76)
#define LVM_INSERTITEMW (LVM_FIRST + 77)
#define LVM_GETCOLUMNW (LVM_FIRST + 95)
#define LVM_INSERTCOLUMNW (LVM_FIRST + 97)
#define LVM_GETITEMTEXTW (LVM_FIRST + 115)
#define LVM_SETITEMTEXTW (LVM_FIRST + 116)

// Unsigned wrap-around matches the UINT code in NMHDR: LVN_FIRST is 0xFFFFFF9C and LVN_ITEMCHANGED
// 0xFFFFFF9B.
#define LVN_FIRST (0u - 100u)
#define LVN_ITEMCHANGING (LVN_FIRST - 0)
#define LVN_ITEMCHANGED (LVN_FIRST - 1)
#define ODT_LISTVIEW 102
// For LVM_GETITEMRECT, the caller stores this in the RECT's left member before sending.
#define LVIR_BOUNDS 0

#define HDM_FIRST 0x1200
#define HDM_GETITEMCOUNT (HDM_FIRST + 0)
#define HDM_GETBITMAPMARGIN (HDM_FIRST + 21)
#define HDS_BUTTONS 0x0002u
#define LVCFMT_LEFT 0x0000
// Colour values of LVM_GETBKCOLOR: no background, the system's default.
#define CLR_NONE 0xFFFFFFFFu
// The nonzero top byte keeps both values apart from any RGB colour, which has the form 0x00BBGGRR.
#define CLR_DEFAULT 0xFF000000u

// The LVIF_ bits in mask say which members count, and stateMask which bits of state do: state 2
// with stateMask 3 selects an item and clears its focus.
struct LVITEMW {
  UINT mask;
  int iItem;
  int iSubItem;
  UINT state;
  UINT stateMask;
  LPWSTR pszText;
  int cchTextMax;
  int iImage;
  LPARAM lParam;
  int iIndent;
  int iGroupId;
  UINT cColumns;
  UINT* puColumns;
  int* piColFmt;
  int iGroup;
};
static_assert(sizeof(LVITEMW) == 60);

struct LVCOLUMNW {
  UINT mask;
  int fmt;
  int cx;
  LPWSTR pszText;
  int cchTextMax;
  int iSubItem;
  int iImage;
  int iOrder;
  int cxMin;
  int cxDefault;
  int cxIdeal;
};
static_assert(sizeof(LVCOLUMNW) == 44);

// hdr must stay first, so that a WM_NOTIFY handler can read the code through an NMHDR pointer
// before casting to this type.
struct NMLISTVIEW {
  NMHDR hdr;
  int iItem;
  int iSubItem;
  UINT uNewState;
  UINT uOldState;
  UINT uChanged;
  POINT ptAction;
  LPARAM lParam;
};
static_assert(sizeof(NMLISTVIEW) == 44);

// Animation control.
#define ANIMATE_CLASSW u"SysAnimate32"
#define ACS_CENTER 0x0001u
#define ACS_TRANSPARENT 0x0002u
#define ACS_AUTOPLAY 0x0004u
// Numbers from WM_USER up are private to a window class, so these mean something else to other
// controls.
#define ACM_OPENW (WM_USER + 103)
#define ACM_PLAY (WM_USER + 101)
#define ACM_STOP (WM_USER + 102)
#define ACM_ISPLAYING (WM_USER + 104)

// Image lists.
#define ILC_MASK 0x0001u
#define ILC_COLOR32 0x0020u
#define ILD_NORMAL 0x0000u
#define ILD_TRANSPARENT 0x0001u

extern "C" {
PLATAPI HIMAGELIST WINAPI ImageList_Create(int cx, int cy, UINT flags, int initial, int grow);
PLATAPI BOOL WINAPI ImageList_Destroy(HIMAGELIST list);
// Adds (index -1) or replaces an image from an icon; the list keeps its own copy, scaled to size.
PLATAPI int WINAPI ImageList_ReplaceIcon(HIMAGELIST list, int index, HICON icon);
PLATAPI int WINAPI ImageList_GetImageCount(HIMAGELIST list);
PLATAPI BOOL WINAPI ImageList_GetIconSize(HIMAGELIST list, int* cx, int* cy);
PLATAPI BOOL WINAPI ImageList_Draw(HIMAGELIST list, int index, HDC dc, int x, int y, UINT style);
}
// Since the list copies the image, the caller still owns the icon afterwards.
inline int ImageList_AddIcon(HIMAGELIST list, HICON icon) { return ImageList_ReplaceIcon(list, -1, icon); }
