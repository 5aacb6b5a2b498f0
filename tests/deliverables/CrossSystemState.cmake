# A state saved by the Linux VST3 opens in the Windows VST3 (under wine), and
# the state that one saves opens in the Linux VST3 again: all three states
# are the same bytes, so every value crossed over unchanged.
#   cmake -DLINUX_HOST= -DLINUX_VST3= -DWINE_RUN= -DWINE_PREFIX= -DWINDOWS_HOST= -DWINDOWS_VST3= -DWORK= -P CrossSystemState.cmake

foreach(file IN ITEMS "${LINUX_HOST}" "${LINUX_VST3}")
    if(NOT EXISTS "${file}")
        message(FATAL_ERROR "${file} is missing: build the Linux tree's oxlohost and Oxlomaster_VST3 first")
    endif()
endforeach()

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")

# Every host parameter away from its default.
set(edits)
foreach(edit IN ITEMS
        TrimL=0.2395833 TrimR=0.7 TrimMid=0.6 TrimSide=0.4 Link=1 Monitor=0.5 PolarityL=1 PolarityR=1
        MuteL=1 MuteR=1 FilterOn=1 FilterHPFtype=0.5 FilterHPF=0.3 FilterLPFtype=0.75 FilterLPF=0.5
        DynEqOn=1 DynEqListen=1 DynEqType=0.3333333 DynEqFreq=0.6 DynEqDepth=0.35 MonoMakerOn=1
        MonoMakerFreq=0.5 MonoMakerAmountPct=0.6)
    list(APPEND edits --set ${edit})
endforeach()

function(run)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "${ARGN}\nfailed (${result}):\n${output}")
    endif()
endfunction()

run("${LINUX_HOST}" save "${LINUX_VST3}" "${WORK}/default.bin")
run("${LINUX_HOST}" save "${LINUX_VST3}" "${WORK}/linux.bin" ${edits})
run("${WINE_RUN}" "${WINE_PREFIX}" "${WINDOWS_HOST}" save "Z:${WINDOWS_VST3}" "Z:${WORK}/windows.bin"
    --load "Z:${WORK}/linux.bin")
run("${LINUX_HOST}" save "${LINUX_VST3}" "${WORK}/back.bin" --load "${WORK}/windows.bin")

foreach(name IN ITEMS default linux windows back)
    file(SHA256 "${WORK}/${name}.bin" ${name})
endforeach()

if(linux STREQUAL default)
    message(FATAL_ERROR "the edits did not change the Linux VST3's state")
endif()
if(NOT windows STREQUAL linux)
    message(FATAL_ERROR "the Windows VST3 saved another state than the Linux one it loaded (${WORK})")
endif()
if(NOT back STREQUAL linux)
    message(FATAL_ERROR "the Linux VST3 saved another state than the Windows one it loaded (${WORK})")
endif()
