# Libraries loaded when first called instead of at every start.
#
# The spreadsheet writer (libxlsxwriter), the ZIP library (libzip) and what they pull in (OpenSSL's
# libcrypto, minizip, bzip2) are a large share of what the dynamic loader maps and relocates
# before the login appears, and most runs never export or copy anything. On Linux x86-64 each of
# them is replaced, in the link of every program, by a small static library of stubs with the
# same function names (generated here from the library's own exports): a stub jumps through a
# table that, on the first call of any of them, is filled by loading the library with dlopen().
# The code that calls the library does not change: it includes the library's headers and links
# the pkg-config target (PkgConfig::ZIPLIB, PkgConfig::XLSXWRITER, or one of its own) as before.
#
# orvalda_caricamento_tardivo() is called once in the top folder, after the program's and the
# tests' folders and before the package's: it goes through every imported target of the project
# and swaps each library named in ORVALDA_LIBRERIE_TARDIVE for its stubs, and leaves the Debian
# dependencies the program then no longer shows in the global property ORVALDA_DIPENDENZE_TARDIVE. Elsewhere (another system or processor, or -DORVALDA_CARICAMENTO_TARDIVO=OFF) the
# libraries are linked as usual.

set(ORVALDA_LIBRERIE_TARDIVE zip xlsxwriter crypto minizip
    CACHE STRING "Libraries (lib<name>.so) loaded on first use")
option(ORVALDA_CARICAMENTO_TARDIVO "Load the ZIP, spreadsheet and hashing libraries on first use" ON)

# The stubs of the shared library at `percorso` as the static library `target`.
function(_orvalda_stub_libreria target percorso)
    get_filename_component(vero "${percorso}" REALPATH)
    execute_process(COMMAND ${CMAKE_OBJDUMP} -p "${vero}" OUTPUT_VARIABLE intestazione RESULT_VARIABLE esito)
    if(NOT esito EQUAL 0 OR NOT intestazione MATCHES "SONAME +([^\n ]+)")
        message(FATAL_ERROR "cannot read the SONAME of ${vero}")
    endif()
    set(soname "${CMAKE_MATCH_1}")
    execute_process(COMMAND ${CMAKE_NM} -D --defined-only "${vero}" OUTPUT_VARIABLE simboli RESULT_VARIABLE esito)
    if(NOT esito EQUAL 0)
        message(FATAL_ERROR "cannot list the symbols of ${vero}")
    endif()
    string(REPLACE "\n" ";" righe "${simboli}")
    set(nomi "")
    foreach(riga IN LISTS righe)
        # "address T name[@@VERSION]": functions only (text, weak, indirect), no reserved names.
        if(riga MATCHES "^[0-9a-fA-F]+ [TWi] ([A-Za-z][A-Za-z0-9_]*)(@.*)?$")
            list(APPEND nomi "${CMAKE_MATCH_1}")
        endif()
    endforeach()
    list(REMOVE_DUPLICATES nomi)
    list(SORT nomi)
    list(LENGTH nomi numero)
    if(numero EQUAL 0)
        message(FATAL_ERROR "no function found in ${vero}")
    endif()

    set(p "orvalda_tardiva_${target}")
    set(s "/* Generated from ${vero} by caricamentotardivo.cmake: do not edit. */\n")
    string(APPEND s "\t.section .rodata\n.Lsoname: .asciz \"${soname}\"\n")
    set(i 0)
    foreach(n IN LISTS nomi)
        string(APPEND s ".Lnome${i}: .asciz \"${n}\"\n")
        math(EXPR i "${i} + 1")
    endforeach()
    string(APPEND s "\t.data\n\t.balign 8\n${p}_nomi:\n")
    set(i 0)
    foreach(n IN LISTS nomi)
        string(APPEND s "\t.quad .Lnome${i}\n")
        math(EXPR i "${i} + 1")
    endforeach()
    # The table starts with every entry on its own resolving stub.
    string(APPEND s "${p}_tabella:\n")
    set(i 0)
    foreach(n IN LISTS nomi)
        string(APPEND s "\t.quad .Lrisolvi${i}\n")
        math(EXPR i "${i} + 1")
    endforeach()
    # struct LibreriaTardiva (caricamentotardivo.cpp)
    string(APPEND s "${p}_libreria:\n\t.quad .Lsoname, ${p}_nomi, ${p}_tabella, ${numero}\n")
    string(APPEND s "\t.text\n")
    set(i 0)
    foreach(n IN LISTS nomi)
        math(EXPR o "${i} * 8")
        string(APPEND s "\t.globl ${n}\n\t.hidden ${n}\n\t.type ${n}, @function\n${n}:\n\tjmp *${p}_tabella+${o}(%rip)\n\t.size ${n}, .-${n}\n")
        string(APPEND s ".Lrisolvi${i}:\n\tpushq $${i}\n\tjmp .Lcomune\n")
        math(EXPR i "${i} + 1")
    endforeach()
    # The first call of a stub: keeps every argument register (and %rax, the count of vector
    # registers of a variadic call), asks for the function's address, and jumps to it with the
    # caller's return address still on top of the stack.
    string(APPEND s [=[
.Lcomune:
	pushq %rdi
	pushq %rsi
	pushq %rdx
	pushq %rcx
	pushq %r8
	pushq %r9
	pushq %rax
	subq $136, %rsp
	movdqu %xmm0, 0(%rsp)
	movdqu %xmm1, 16(%rsp)
	movdqu %xmm2, 32(%rsp)
	movdqu %xmm3, 48(%rsp)
	movdqu %xmm4, 64(%rsp)
	movdqu %xmm5, 80(%rsp)
	movdqu %xmm6, 96(%rsp)
	movdqu %xmm7, 112(%rsp)
	movq 192(%rsp), %rsi
]=])
    string(APPEND s "\tleaq ${p}_libreria(%rip), %rdi\n")
    string(APPEND s [=[
	call orvalda_tardiva_risolvi@PLT
	movq %rax, %r11
	movdqu 0(%rsp), %xmm0
	movdqu 16(%rsp), %xmm1
	movdqu 32(%rsp), %xmm2
	movdqu 48(%rsp), %xmm3
	movdqu 64(%rsp), %xmm4
	movdqu 80(%rsp), %xmm5
	movdqu 96(%rsp), %xmm6
	movdqu 112(%rsp), %xmm7
	addq $136, %rsp
	popq %rax
	popq %r9
	popq %r8
	popq %rcx
	popq %rdx
	popq %rsi
	popq %rdi
	addq $8, %rsp
	jmp *%r11
	.section .note.GNU-stack,"",@progbits
]=])
    # The package no longer learns this dependency from the program's own needs: its Debian
    # dependency is taken from the shlibs file of the package that holds the library.
    find_program(ORVALDA_DPKG_QUERY dpkg-query)
    if(ORVALDA_DPKG_QUERY AND soname MATCHES "^(.+)\\.so\\.([0-9]+)$")
        set(chiave "${CMAKE_MATCH_1} ${CMAKE_MATCH_2} ")
        execute_process(COMMAND ${ORVALDA_DPKG_QUERY} -S "${vero}" OUTPUT_VARIABLE proprietario
            RESULT_VARIABLE esito ERROR_QUIET)
        if(esito EQUAL 0 AND proprietario MATCHES "^([^:, ]+(:[^:, ]+)?): ")
            execute_process(COMMAND ${ORVALDA_DPKG_QUERY} --control-path "${CMAKE_MATCH_1}" shlibs
                OUTPUT_VARIABLE shlibs OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
            if(shlibs AND EXISTS "${shlibs}")
                file(STRINGS "${shlibs}" righe)
                foreach(r IN LISTS righe)
                    string(FIND "${r}" "${chiave}" dove)
                    if(dove EQUAL 0)
                        string(LENGTH "${chiave}" n)
                        string(SUBSTRING "${r}" ${n} -1 dipendenza)
                        set_property(GLOBAL APPEND PROPERTY ORVALDA_DIPENDENZE_TARDIVE "${dipendenza}")
                    endif()
                endforeach()
            endif()
        endif()
    endif()

    set(file "${CMAKE_BINARY_DIR}/caricamentotardivo/${target}.S")
    file(WRITE "${file}.nuovo" "${s}")
    configure_file("${file}.nuovo" "${file}" COPYONLY)
    add_library(${target} STATIC "${file}")
    set_source_files_properties("${file}" PROPERTIES LANGUAGE ASM)
    target_link_libraries(${target} PUBLIC orvalda_risolutore_tardivo)
endfunction()

# Every imported target in `cartella` and below.
function(_orvalda_target_importati cartella risultato)
    get_property(t DIRECTORY "${cartella}" PROPERTY IMPORTED_TARGETS)
    get_property(sotto DIRECTORY "${cartella}" PROPERTY SUBDIRECTORIES)
    foreach(s IN LISTS sotto)
        _orvalda_target_importati("${s}" altri)
        list(APPEND t ${altri})
    endforeach()
    set(${risultato} ${t} PARENT_SCOPE)
endfunction()

if(ORVALDA_CARICAMENTO_TARDIVO AND CMAKE_SYSTEM_NAME STREQUAL "Linux"
        AND CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|amd64)$")
    set(_orvalda_tardivo ON)
    # The stubs are assembly; the language is enabled at file scope of the top folder.
    enable_language(ASM)
else()
    set(_orvalda_tardivo OFF)
endif()

function(orvalda_caricamento_tardivo)
    if(NOT _orvalda_tardivo)
        return()
    endif()
    add_library(orvalda_risolutore_tardivo STATIC ${CMAKE_SOURCE_DIR}/src/common/caricamentotardivo.cpp)
    target_link_libraries(orvalda_risolutore_tardivo PRIVATE orvalda_flags ${CMAKE_DL_LIBS})
    set_target_properties(orvalda_risolutore_tardivo PROPERTIES POSITION_INDEPENDENT_CODE ON)
    set(nomi_regex "")
    foreach(l IN LISTS ORVALDA_LIBRERIE_TARDIVE)
        list(APPEND nomi_regex "${l}")
    endforeach()
    list(JOIN nomi_regex "|" nomi_regex)
    _orvalda_target_importati("${CMAKE_SOURCE_DIR}" importati)
    set(fatte "")
    foreach(t IN LISTS importati)
        get_target_property(librerie ${t} INTERFACE_LINK_LIBRARIES)
        if(NOT librerie)
            continue()
        endif()
        set(nuove "")
        set(cambiate "")
        foreach(l IN LISTS librerie)
            get_filename_component(nome "${l}" NAME)
            if(IS_ABSOLUTE "${l}" AND nome MATCHES "^lib(${nomi_regex})\\.so(\\.[0-9]+)*$")
                set(stub "orvalda_tardiva_${CMAKE_MATCH_1}")
                if(NOT stub IN_LIST fatte)
                    _orvalda_stub_libreria(${stub} "${l}")
                    list(APPEND fatte ${stub})
                endif()
                list(APPEND nuove ${stub})
                list(APPEND cambiate ${stub})
            else()
                list(APPEND nuove "${l}")
            endif()
        endforeach()
        if(cambiate)
            set_target_properties(${t} PROPERTIES INTERFACE_LINK_LIBRARIES "${nuove}")
            message(STATUS "${t}: ${cambiate} loaded on first use")
        endif()
    endforeach()
endfunction()
