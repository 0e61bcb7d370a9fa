// WINSPOOL.DRV: XcvDataW, the transceiver call of the print spooler, over the layer's spooler.
#include <plat/ports.h>
#include <win/spooler.h>

extern "C" VLDR_EXPORT BOOL WINAPI XcvDataW(HANDLE transceiver, LPCWSTR dataName, BYTE* input, DWORD inputSize,
                                            BYTE* output, DWORD outputSize, DWORD* needed, DWORD* status) {
  return plat::XcvData(transceiver, dataName, input, inputSize, output, outputSize, needed, status);
}

static_assert(sizeof(XcvDataWFn) == sizeof(&XcvDataW));
