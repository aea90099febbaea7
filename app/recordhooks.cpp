// The window-system functions a recording watches, as the linker renames them (--wrap, see
// app/RecordHooks.cmake): each goes through the session recorder, which calls the real one
// (__real_...). With no recording open they pass straight through.
#include "cli/recorder.h"
#include "platform/windowsystem.h"

#include <optional>
#include <string>

using kestrix::sessionRecorder;
using kestrix::ws::DialogProc;
using kestrix::ws::Window;
using kestrix::ws::WindowProc;

extern "C" {

// The wrapped functions are C++ functions, so their mangled names are spelled out here, and extern
// "C" keeps the compiler from mangling them a second time. The name encodes the parameter types:
// PFiS1_ttiE is a pointer to a function taking a Window, two unsigned shorts and an int and
// returning int. Changing a parameter type therefore means respelling the name in both the __real_
// and the __wrap_ form.
void __real__ZN7kestrix2ws13SetWindowProcENS0_6WindowEPFiS1_ttiE(Window, WindowProc);
int __real__ZN7kestrix2ws9DialogBoxERKNSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEEERNS0_10DialogProcE(
    const std::string&, DialogProc&);
int __real__ZN7kestrix2ws10MessageBoxENS0_6WindowERKNSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEEES9_j(
    Window, const std::string&, const std::string&, unsigned);

// An ordinary function's mangled name leaves out its return type, so the linker cannot notice a
// mismatch here; keep it equal to the declaration by hand.
std::optional<std::string>
__real__ZN7kestrix2ws17DesktopFileDialogEbRKNSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEEES8_S8_(
    bool, const std::string&, const std::string&, const std::string&);

// Unlike the other three hooks, this one makes the real call itself and only exchanges the
// procedure for what watch returns.
void __wrap__ZN7kestrix2ws13SetWindowProcENS0_6WindowEPFiS1_ttiE(Window window, WindowProc proc)
{
    __real__ZN7kestrix2ws13SetWindowProcENS0_6WindowEPFiS1_ttiE(
        window, sessionRecorder.watch(window, proc));
}

int __wrap__ZN7kestrix2ws9DialogBoxERKNSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEEERNS0_10DialogProcE(
    const std::string& resource, DialogProc& proc)
{
    // The real function goes along as a pointer, leaving the call to the recorder.
    return sessionRecorder.dialogBox(
        resource, proc,
        __real__ZN7kestrix2ws9DialogBoxERKNSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEEERNS0_10DialogProcE);
}

int __wrap__ZN7kestrix2ws10MessageBoxENS0_6WindowERKNSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEEES9_j(
    Window owner, const std::string& text, const std::string& caption, unsigned style)
{
    return sessionRecorder.messageBox(
        owner, text, caption, style,
        __real__ZN7kestrix2ws10MessageBoxENS0_6WindowERKNSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEEES9_j);
}

std::optional<std::string>
__wrap__ZN7kestrix2ws17DesktopFileDialogEbRKNSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEEES8_S8_(
    bool save, const std::string& caption, const std::string& filter, const std::string& directory)
{
    return sessionRecorder.desktopFileDialog(
        save, caption, filter, directory,
        __real__ZN7kestrix2ws17DesktopFileDialogEbRKNSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEEES8_S8_);
}

}  // extern "C"
