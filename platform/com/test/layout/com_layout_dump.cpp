// Prints, for the records and constants of the COM and GDI+ stand-in headers, a C++ file of
// static_asserts in terms of the independent mingw-w64 declarations. The layout test compiles it
// with the mingw-w64 i686 compiler, so a field at the wrong offset or a code with the wrong value
// fails there.
#include <win/com.h>
#include <win/gdiplus.h>

#include <cstdio>

// Generates C++ source on standard output. Each macro uses its argument twice, as code that this
// build evaluates and as text that the other compiler resolves against its own headers, so every
// printed assert compares the two sets of declarations. main prints the includes first, then
// identifiers, record layouts and constants. Nothing is compared while this program runs.
#define SIZE(type) std::printf("static_assert(sizeof(%s) == %u && alignof(%s) == %u, \"%s\");\n", #type, \
                               static_cast<unsigned>(sizeof(type)), #type,                       \
                               static_cast<unsigned>(alignof(type)), #type)
// The size is checked beside the offset because a field of the wrong width can leave all offsets
// unchanged, for example when padding follows it. The null pointer is never dereferenced, as
// sizeof does not evaluate its operand. The casts make the size_t values match %u.
#define AT(type, field)                                                                         \
  std::printf("static_assert(offsetof(%s, %s) == %u && sizeof(((%s*)0)->%s) == %u, \"%s.%s\");\n", \
              #type, #field, static_cast<unsigned>(offsetof(type, field)), #type, #field,       \
              static_cast<unsigned>(sizeof(((type*)nullptr)->field)), #type, #field)
// The # operator takes the argument unexpanded, so the output holds the constant's name and not
// its replacement. Widening to long long keeps the sign: E_FAIL as a signed 32-bit code prints as
// -2147467259, as an unsigned one it would print as 2147500037, so a difference in signedness
// fails too.
#define VALUE(name) std::printf("static_assert((long long)(%s) == %lldLL, \"%s\");\n", #name, \
                                static_cast<long long>(name), #name)

// The interface's identifier against mingw-w64's __uuidof.
void Iid(const char* name, const IID& id) {
  // Three printf steps build a single static_assert: this one opens it with the first three
  // members, the loop appends one comparison for each of the eight bytes, and the last closes it
  // with the message. They have to stay in this order.
  std::printf("static_assert(__uuidof(%s).Data1 == 0x%08Xu && __uuidof(%s).Data2 == 0x%04X && "
              "__uuidof(%s).Data3 == 0x%04X", name, id.Data1, name, id.Data2, name, id.Data3);
  for (int i = 0; i < 8; ++i) std::printf(" && __uuidof(%s).Data4[%d] == 0x%02X", name, i, id.Data4[i]);
  std::printf(", \"IID of %s\");\n", name);
}
// Passes the type's name as text together with the identifier that this build's trait gives for
// it.
#define IID_OF(type) Iid(#type, win::IidOf<type>())

int main() {
  // These lines must be printed before any assert, since the asserts name types from them; cstddef
  // provides offsetof.
  std::printf("#include <windows.h>\n#include <objidl.h>\n#include <oaidl.h>\n#include <gdiplus.h>\n"
              "#include <cstddef>\n");

  IID_OF(IUnknown); IID_OF(IClassFactory); IID_OF(IDispatch); IID_OF(ISequentialStream);
  IID_OF(IStream);
  SIZE(GUID); AT(GUID, Data1); AT(GUID, Data2); AT(GUID, Data3); AT(GUID, Data4);
  SIZE(LARGE_INTEGER); SIZE(ULARGE_INTEGER); AT(LARGE_INTEGER, QuadPart);
  SIZE(STATSTG);
  // The offsets depend on pointer width. With 4-byte pointers pwcsName is at 0, type at 4 and
  // cbSize at 8; 8-byte pointers would push type to 8 and cbSize to 16. This program must
  // therefore be built for the same pointer width as the compiler that reads its output.
  AT(STATSTG, pwcsName); AT(STATSTG, type); AT(STATSTG, cbSize); AT(STATSTG, mtime);
  AT(STATSTG, ctime); AT(STATSTG, atime); AT(STATSTG, grfMode); AT(STATSTG, grfLocksSupported);
  AT(STATSTG, clsid); AT(STATSTG, grfStateBits); AT(STATSTG, reserved);
  SIZE(VARIANT);
  // The value members overlay one another, so they share an offset and differ in width: lVal takes
  // 4 bytes, llVal 8. Each is listed to pin both.
  AT(VARIANT, vt); AT(VARIANT, wReserved1); AT(VARIANT, lVal); AT(VARIANT, llVal);
  AT(VARIANT, dblVal); AT(VARIANT, boolVal); AT(VARIANT, bstrVal); AT(VARIANT, punkVal);
  AT(VARIANT, pdispVal); AT(VARIANT, scode);
  SIZE(DISPPARAMS);
  AT(DISPPARAMS, rgvarg); AT(DISPPARAMS, rgdispidNamedArgs); AT(DISPPARAMS, cArgs);
  AT(DISPPARAMS, cNamedArgs);
  SIZE(EXCEPINFO);
  AT(EXCEPINFO, wCode); AT(EXCEPINFO, bstrSource); AT(EXCEPINFO, bstrDescription);
  AT(EXCEPINFO, bstrHelpFile); AT(EXCEPINFO, dwHelpContext); AT(EXCEPINFO, pvReserved);
  AT(EXCEPINFO, pfnDeferredFillIn); AT(EXCEPINFO, scode);
  // The qualified name is printed as written, so the generated file needs no using directive.
  SIZE(Gdiplus::GdiplusStartupInput);
  AT(Gdiplus::GdiplusStartupInput, GdiplusVersion);
  AT(Gdiplus::GdiplusStartupInput, DebugEventCallback);
  AT(Gdiplus::GdiplusStartupInput, SuppressBackgroundThread);
  AT(Gdiplus::GdiplusStartupInput, SuppressExternalCodecs);
  SIZE(Gdiplus::GdiplusStartupOutput);

  VALUE(S_OK); VALUE(S_FALSE); VALUE(E_UNEXPECTED); VALUE(E_NOTIMPL); VALUE(E_NOINTERFACE);
  VALUE(E_POINTER); VALUE(E_ABORT); VALUE(E_FAIL); VALUE(E_PENDING);
  VALUE(E_ACCESSDENIED); VALUE(E_HANDLE); VALUE(E_OUTOFMEMORY); VALUE(E_INVALIDARG);
  VALUE(RPC_E_CHANGED_MODE); VALUE(DISP_E_UNKNOWNINTERFACE); VALUE(DISP_E_MEMBERNOTFOUND);
  VALUE(DISP_E_PARAMNOTFOUND); VALUE(DISP_E_TYPEMISMATCH); VALUE(DISP_E_UNKNOWNNAME);
  VALUE(DISP_E_BADVARTYPE); VALUE(DISP_E_EXCEPTION); VALUE(DISP_E_OVERFLOW);
  VALUE(DISP_E_BADPARAMCOUNT); VALUE(STG_E_INVALIDFUNCTION); VALUE(STG_E_FILENOTFOUND);
  VALUE(STG_E_ACCESSDENIED); VALUE(STG_E_INSUFFICIENTMEMORY); VALUE(STG_E_INVALIDPOINTER);
  VALUE(STG_E_WRITEFAULT); VALUE(STG_E_READFAULT); VALUE(STG_E_INVALIDPARAMETER);
  VALUE(STG_E_MEDIUMFULL); VALUE(STG_E_INVALIDFLAG); VALUE(STG_E_REVERTED);
  VALUE(CLASS_E_NOAGGREGATION); VALUE(CLASS_E_CLASSNOTAVAILABLE); VALUE(REGDB_E_CLASSNOTREG);
  VALUE(CO_E_NOTINITIALIZED); VALUE(CO_E_CLASSSTRING);
  // The argument text is printed as a call, so both sides evaluate their own conversion. 5 gives
  // 0x80070005 and 63 gives 0x8007003F, while 0 has to stay 0, the success code.
  VALUE(HRESULT_FROM_WIN32(5)); VALUE(HRESULT_FROM_WIN32(0)); VALUE(HRESULT_FROM_WIN32(63));
  // VARIANT_TRUE is -1, not 1, so its sign matters here.
  VALUE(VARIANT_TRUE); VALUE(VARIANT_FALSE);
  VALUE(VT_EMPTY); VALUE(VT_NULL); VALUE(VT_I2); VALUE(VT_I4); VALUE(VT_R4); VALUE(VT_R8);
  VALUE(VT_CY); VALUE(VT_DATE); VALUE(VT_BSTR); VALUE(VT_DISPATCH); VALUE(VT_ERROR);
  VALUE(VT_BOOL); VALUE(VT_VARIANT); VALUE(VT_UNKNOWN); VALUE(VT_I1); VALUE(VT_UI1);
  VALUE(VT_UI2); VALUE(VT_UI4); VALUE(VT_I8); VALUE(VT_UI8); VALUE(VT_INT); VALUE(VT_UINT);
  VALUE(VT_ARRAY); VALUE(VT_BYREF);
  VALUE(STREAM_SEEK_SET); VALUE(STREAM_SEEK_CUR); VALUE(STREAM_SEEK_END);
  VALUE(STGTY_STORAGE); VALUE(STGTY_STREAM); VALUE(STGTY_LOCKBYTES); VALUE(STGTY_PROPERTY);
  VALUE(STATFLAG_DEFAULT); VALUE(STATFLAG_NONAME); VALUE(STATFLAG_NOOPEN);
  VALUE(STGC_DEFAULT); VALUE(STGC_OVERWRITE); VALUE(STGC_ONLYIFCURRENT);
  VALUE(LOCK_WRITE); VALUE(LOCK_EXCLUSIVE); VALUE(LOCK_ONLYONCE);
  VALUE(STGM_READ); VALUE(STGM_WRITE); VALUE(STGM_READWRITE); VALUE(STGM_SHARE_DENY_NONE);
  VALUE(STGM_SHARE_DENY_WRITE); VALUE(STGM_SHARE_EXCLUSIVE);
  VALUE(COINIT_MULTITHREADED); VALUE(COINIT_APARTMENTTHREADED); VALUE(COINIT_DISABLE_OLE1DDE);
  VALUE(COINIT_SPEED_OVER_MEMORY);
  VALUE(CLSCTX_INPROC_SERVER); VALUE(CLSCTX_INPROC_HANDLER); VALUE(CLSCTX_LOCAL_SERVER);
  VALUE(CLSCTX_REMOTE_SERVER); VALUE(CLSCTX_ALL); VALUE(CLSCTX_INPROC); VALUE(CLSCTX_SERVER);
  VALUE(DISPID_UNKNOWN); VALUE(DISPID_VALUE); VALUE(DISPATCH_METHOD);
  VALUE(DISPATCH_PROPERTYGET); VALUE(DISPATCH_PROPERTYPUT); VALUE(DISPATCH_PROPERTYPUTREF);
  VALUE(Gdiplus::Ok); VALUE(Gdiplus::GenericError); VALUE(Gdiplus::InvalidParameter);
  VALUE(Gdiplus::OutOfMemory); VALUE(Gdiplus::Win32Error); VALUE(Gdiplus::UnsupportedGdiplusVersion);
  VALUE(Gdiplus::GdiplusNotInitialized); VALUE(Gdiplus::ProfileNotFound);
  return 0;
}
