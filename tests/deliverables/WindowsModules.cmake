# Checks the Windows deliverables with objdump: each module imports Windows'
# own DLLs alone (compiler runtime, zlib, libpng and libjpeg are linked in,
# nothing needs shipping beside it), and the AAX module exports exactly the
# seven entry points.
#   cmake -DOBJDUMP=<objdump> -DVST3=<module> -DVST2=<module> -DAAX=<module> -P WindowsModules.cmake

cmake_policy(SET CMP0057 NEW)   # IN_LIST

set(system_dlls
    advapi32.dll comdlg32.dll dxgi.dll gdi32.dll imm32.dll kernel32.dll msvcrt.dll ole32.dll oleaut32.dll
    opengl32.dll rpcrt4.dll shell32.dll shlwapi.dll user32.dll version.dll wininet.dll winmm.dll ws2_32.dll
    wsock32.dll)

set(failures "")

foreach(module IN ITEMS "${VST3}" "${VST2}" "${AAX}")
    execute_process(COMMAND "${OBJDUMP}" -p "${module}" OUTPUT_VARIABLE dump RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
        string(APPEND failures "cannot read ${module}\n")
        continue()
    endif()

    string(REGEX MATCHALL "DLL Name: [^\n]+" imports "${dump}")
    if(NOT imports)
        string(APPEND failures "${module} imports nothing: not a module objdump understands\n")
    endif()
    foreach(line IN LISTS imports)
        string(REPLACE "DLL Name: " "" dll "${line}")
        string(STRIP "${dll}" dll)
        string(TOLOWER "${dll}" dll)
        if(NOT dll IN_LIST system_dlls)
            string(APPEND failures "${module} imports ${dll}\n")
        endif()
    endforeach()

    if(module STREQUAL "${AAX}")
        string(REGEX MATCH "\\[Ordinal/Name Pointer\\] Table\n([^\n]+\n)*" table "${dump}")
        string(REGEX MATCHALL "\\[ *[0-9]+\\] [A-Za-z_0-9@]+" entries "${table}")
        set(names)
        foreach(entry IN LISTS entries)
            string(REGEX REPLACE "^.*\\] " "" name "${entry}")
            list(APPEND names "${name}")
        endforeach()
        list(SORT names)
        set(expected ACFCanUnloadNow ACFGetClassFactory ACFGetSDKVersion ACFRegisterComponent ACFRegisterPlugin
            ACFShutdown ACFStartup)
        if(NOT names STREQUAL expected)
            string(APPEND failures "${module} exports: ${names}\n")
        endif()
    endif()
endforeach()

if(failures)
    message(FATAL_ERROR "${failures}")
endif()
