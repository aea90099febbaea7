# kestrix_record_hooks(<target>): the target's calls of the window-system functions that a
# recording watches go to the __wrap_ functions of app/recordhooks.cpp.
function(kestrix_record_hooks target)
    set(symbols
        # kestrix::ws::SetWindowProc(Window, WindowProc)
        _ZN7kestrix2ws13SetWindowProcENS0_6WindowEPFiS1_ttiE
        # kestrix::ws::DialogBox(const std::string&, DialogProc&)
        _ZN7kestrix2ws9DialogBoxERKNSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEEERNS0_10DialogProcE
        # kestrix::ws::MessageBox(Window, const std::string&, const std::string&, unsigned)
        _ZN7kestrix2ws10MessageBoxENS0_6WindowERKNSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEEES9_j
        # kestrix::ws::DesktopFileDialog(bool, const std::string&, const std::string&,
        #                                const std::string&)
        _ZN7kestrix2ws17DesktopFileDialogEbRKNSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEEES8_S8_)
    foreach(symbol ${symbols})
        target_link_options(${target} PRIVATE "LINKER:--wrap=${symbol}")
    endforeach()
endfunction()
