cmake_minimum_required(VERSION 3.25)
# The layout of imagesavew.h as a C compiler sees it: every structure's size, every field's
# offset and size, every IMAGESAVE_ constant's value. The structures and constants are read from
# the header itself, so a field added there is in the table without anyone listing it; the
# numbers come from the compiler (offsetof and sizeof, written into its assembler output).
#
# A table is text, one row a line:
#   struct IMAGESAVE_OPTIONS 112
#   field IMAGESAVE_OPTIONS cbSize 0 4
#   const IMAGESAVE_DEPTH_8 1
# The bindings' layout programs print the same rows, so that both tables compare as text.
#
# Run as a script (cmake -DMODE=... -P ImageSaveLayout.cmake):
#   MODE=table    HEADER OUTPUT COMPILER [FLAGS (a list)] WORK_DIR: the compiler's table
#   MODE=compare  EXPECTED ACTUAL WHAT: fails with the rows that differ
#   MODE=printer  HEADER LANGUAGE (rust or pascal) BINDING OUTPUT: the source of a program that
#                 prints the binding's table, every constant, structure and field of the header
#                 named as the header names it (a binding that lacks one does not compile)
#   MODE=doc-check  HEADER TABLE BITS DOC: the layout block of DOC, generated again with this
#                   build's TABLE for its BITS (32 or 64) and DOC's own numbers for the other
#                   build, must be DOC's block
#   MODE=doc-write  HEADER TABLE32 TABLE64 DOC: writes the layout block of DOC

# imagesave_layout_read_header(HEADER STRUCTS_VAR FIELDS_VAR CONSTS_VAR)
# STRUCTS: the structure names; FIELDS: "STRUCT|FIELD|C TYPE" in the header's order; CONSTS:
# the IMAGESAVE_ macro names with a value.
function(imagesave_layout_read_header header structs_var fields_var consts_var)
  file(READ ${header} text)
  string(REGEX REPLACE "/\\*([^*]|\\*+[^*/])*\\*+/" " " text "${text}")
  string(REGEX REPLACE "//[^\n]*" " " text "${text}")
  string(REGEX MATCHALL "#define[ \t]+IMAGESAVE_[A-Z0-9_]+[ \t]+[^ \t\n]" defines "${text}")
  set(consts)
  foreach(define IN LISTS defines)
    string(REGEX MATCH "IMAGESAVE_[A-Z0-9_]+" name "${define}")
    list(APPEND consts ${name})
  endforeach()
  string(REPLACE "\n" " " text "${text}")
  set(structs)
  set(fields)
  # Semicolons would split the list of matches: marked first, then split on in each body.
  string(REPLACE ";" "@SEMI@" text "${text}")
  string(REGEX MATCHALL "typedef struct [A-Za-z_0-9]+ *{[^}]*}" blocks "${text}")
  foreach(block IN LISTS blocks)
    string(REGEX MATCH "typedef struct ([A-Za-z_0-9]+) *{([^}]*)}" _ "${block}")
    set(name ${CMAKE_MATCH_1})
    string(REPLACE "@SEMI@" ";" declarations "${CMAKE_MATCH_2}")
    list(APPEND structs ${name})
    foreach(declaration IN LISTS declarations)
      string(STRIP "${declaration}" declaration)
      string(REGEX REPLACE "[ \t]+" " " declaration "${declaration}")
      if(declaration STREQUAL "")
        continue()
      endif()
      if(declaration MATCHES "[][()]")
        message(FATAL_ERROR "${header}: ${name}: cannot read the declaration '${declaration}'")
      endif()
      string(REPLACE "," ";" declarators "${declaration}")
      list(POP_FRONT declarators first)
      if(NOT first MATCHES "^(.*[^A-Za-z0-9_])([A-Za-z_][A-Za-z0-9_]*) *$")
        message(FATAL_ERROR "${header}: ${name}: cannot read the declaration '${declaration}'")
      endif()
      string(STRIP "${CMAKE_MATCH_1}" type)
      set(field ${CMAKE_MATCH_2})
      list(APPEND fields "${name}|${field}|${type}")
      set(base "${type}")
      if(base MATCHES "^(.*[^ *]) *\\*+$")
        set(base "${CMAKE_MATCH_1}")
      endif()
      foreach(declarator IN LISTS declarators)
        if(NOT declarator MATCHES "^ *(\\**) *([A-Za-z_][A-Za-z0-9_]*) *$")
          message(FATAL_ERROR "${header}: ${name}: cannot read the declaration '${declaration}'")
        endif()
        set(type "${base}")
        if(CMAKE_MATCH_1)
          set(type "${base} ${CMAKE_MATCH_1}")
        endif()
        list(APPEND fields "${name}|${CMAKE_MATCH_2}|${type}")
      endforeach()
    endforeach()
  endforeach()
  if(NOT structs OR NOT fields OR NOT consts)
    message(FATAL_ERROR "${header}: no structures, fields or constants found")
  endif()
  set(${structs_var} ${structs} PARENT_SCOPE)
  set(${fields_var} ${fields} PARENT_SCOPE)
  set(${consts_var} ${consts} PARENT_SCOPE)
endfunction()

# The compiler's table of HEADER, written to OUTPUT.
function(imagesave_layout_table header compiler flags work_dir output)
  imagesave_layout_read_header(${header} structs fields consts)
  get_filename_component(include_dir ${header} ABSOLUTE)
  get_filename_component(include_dir ${include_dir} DIRECTORY)
  set(c "/* Generated from imagesavew.h: the compiler writes each row into its assembler output. */
#include <stddef.h>
#include <imagesavew.h>
#define ROW1(text, a) __asm__ volatile(\".ascii \\\"@layout \" text \" %c0@\\\"\" : : \"i\"((int)(a)))
#define ROW2(text, a, b) __asm__ volatile(\".ascii \\\"@layout \" text \" %c0 %c1@\\\"\" : : \"i\"((int)(a)), \"i\"((int)(b)))
void imagesave_layout(void);
void imagesave_layout(void) {
")
  foreach(const IN LISTS consts)
    string(APPEND c "    ROW1(\"const ${const}\", ${const});\n")
  endforeach()
  foreach(struct IN LISTS structs)
    string(APPEND c "    ROW1(\"struct ${struct}\", sizeof(${struct}));\n")
  endforeach()
  foreach(entry IN LISTS fields)
    string(REPLACE "|" ";" entry "${entry}")
    list(GET entry 0 struct)
    list(GET entry 1 field)
    string(APPEND c "    ROW2(\"field ${struct} ${field}\", offsetof(${struct}, ${field}), sizeof(((${struct} *)0)->${field}));\n")
  endforeach()
  string(APPEND c "}\n")
  file(MAKE_DIRECTORY ${work_dir})
  file(WRITE ${work_dir}/layout.c "${c}")
  execute_process(COMMAND ${compiler} ${flags} -I${include_dir} -S -o layout.s layout.c
    WORKING_DIRECTORY ${work_dir} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${compiler} ${flags}: the layout of ${header} does not compile:\n${out}${err}")
  endif()
  file(READ ${work_dir}/layout.s asm)
  string(REGEX MATCHALL "@layout [^@]*@" rows "${asm}")
  set(table "")
  foreach(row IN LISTS rows)
    string(REGEX REPLACE "^@layout (.*)@$" "\\1" row "${row}")
    string(APPEND table "${row}\n")
  endforeach()
  list(LENGTH consts n_consts)
  list(LENGTH structs n_structs)
  list(LENGTH fields n_fields)
  list(LENGTH rows n_rows)
  math(EXPR expected "${n_consts} + ${n_structs} + ${n_fields}")
  if(NOT n_rows EQUAL expected)
    message(FATAL_ERROR "${compiler}: ${n_rows} rows in its output where the header gives ${expected}")
  endif()
  file(WRITE ${output} "${table}")
endfunction()

# The rows of a table file as a sorted list (order is the header's in C, the binding's elsewhere).
function(imagesave_layout_rows file var)
  file(STRINGS ${file} rows)
  set(kept)
  foreach(row IN LISTS rows)
    string(STRIP "${row}" row)
    string(REGEX REPLACE "[ \t]+" " " row "${row}")
    if(row MATCHES "^(struct|field|const) ")
      list(APPEND kept "${row}")
    endif()
  endforeach()
  list(SORT kept)
  set(${var} ${kept} PARENT_SCOPE)
endfunction()

# The numbers of one build from its table: OUT_struct_<S>, OUT_field_<S>_<F> ("offset|size"),
# OUT_const_<C>, set in the caller's scope.
macro(imagesave_layout_numbers file prefix)
  file(STRINGS ${file} _rows)
  foreach(_row IN LISTS _rows)
    string(REPLACE " " ";" _row "${_row}")
    list(GET _row 0 _kind)
    list(GET _row 1 _name)
    if(_kind STREQUAL "field")
      list(GET _row 2 _field)
      list(GET _row 3 _offset)
      list(GET _row 4 _size)
      set(${prefix}_field_${_name}_${_field} "${_offset}|${_size}")
    else()
      list(GET _row 2 _value)
      set(${prefix}_${_kind}_${_name} "${_value}")
    endif()
  endforeach()
endmacro()

# The source of a program that prints the table of BINDING (a Rust module or a Pascal unit).
function(imagesave_layout_printer header language binding output)
  imagesave_layout_read_header(${header} structs fields consts)
  if(language STREQUAL "rust")
    set(src "// Generated from imagesavew.h: the layout of the Rust binding as rows of the C table.
#[path = \"${binding}\"]
mod imagesavew;
#[allow(unused_imports)]
use imagesavew::*;

fn size<T>(_: *const T) -> usize {
    std::mem::size_of::<T>()
}

macro_rules! field {
    (\$s:ident, \$f:ident) => {{
        let whole = std::mem::MaybeUninit::<\$s>::uninit();
        let base = whole.as_ptr();
        // SAFETY: only the field's address is taken, nothing is read.
        let at = unsafe { std::ptr::addr_of!((*base).\$f) };
        println!(\"field {} {} {} {}\", stringify!(\$s), stringify!(\$f), at as usize - base as usize, size(at));
    }};
}

fn main() {
")
    foreach(const IN LISTS consts)
      string(APPEND src "    println!(\"const ${const} {}\", ${const} as i64);\n")
    endforeach()
    foreach(struct IN LISTS structs)
      string(APPEND src "    println!(\"struct ${struct} {}\", std::mem::size_of::<${struct}>());\n")
    endforeach()
    foreach(entry IN LISTS fields)
      string(REPLACE "|" ";" entry "${entry}")
      list(GET entry 0 struct)
      list(GET entry 1 field)
      string(APPEND src "    field!(${struct}, ${field});\n")
    endforeach()
    string(APPEND src "}\n")
  elseif(language STREQUAL "pascal")
    get_filename_component(unit ${binding} NAME_WE)
    set(src "{ Generated from imagesavew.h: the layout of the Pascal unit as rows of the C table. }
program Layout;
{\$MODE DELPHI}
uses
  ${unit};
var
")
    foreach(struct IN LISTS structs)
      string(APPEND src "  At_${struct}: ^${struct} = nil;\n")
    endforeach()
    string(APPEND src "begin\n")
    foreach(const IN LISTS consts)
      string(APPEND src "  WriteLn('const ${const} ', ${const});\n")
    endforeach()
    foreach(struct IN LISTS structs)
      string(APPEND src "  WriteLn('struct ${struct} ', SizeOf(${struct}));\n")
    endforeach()
    foreach(entry IN LISTS fields)
      string(REPLACE "|" ";" entry "${entry}")
      list(GET entry 0 struct)
      list(GET entry 1 field)
      string(APPEND src "  WriteLn('field ${struct} ${field} ', PtrUInt(@At_${struct}^.${field}), ' ', SizeOf(At_${struct}^.${field}));\n")
    endforeach()
    string(APPEND src "end.\n")
  else()
    message(FATAL_ERROR "no printer for the language '${language}'")
  endif()
  file(WRITE ${output} "${src}")
endfunction()

set(IMAGESAVE_LAYOUT_BEGIN "<!-- layout: generated from imagesavew.h by scripts/layout-table; the test layout_doc checks it -->")
set(IMAGESAVE_LAYOUT_END "<!-- layout end -->")

# The layout block of the docs from the numbers in the scopes N32_ and N64_ (missing ones "?").
function(imagesave_layout_block header out_var)
  imagesave_layout_read_header(${header} structs fields consts)
  set(md "${IMAGESAVE_LAYOUT_BEGIN}\n")
  string(APPEND md "| Structure | Field | C type | 32-bit offset | 32-bit size | 64-bit offset | 64-bit size |\n")
  string(APPEND md "|---|---|---|---:|---:|---:|---:|\n")
  foreach(struct IN LISTS structs)
    foreach(bits 32 64)
      set(size_${bits} "${N${bits}_struct_${struct}}")
      if(size_${bits} STREQUAL "")
        set(size_${bits} "?")
      endif()
    endforeach()
    string(APPEND md "| `${struct}` | (whole structure) | | | ${size_32} | | ${size_64} |\n")
    foreach(entry IN LISTS fields)
      string(REPLACE "|" ";" entry "${entry}")
      list(GET entry 0 owner)
      if(NOT owner STREQUAL struct)
        continue()
      endif()
      list(GET entry 1 field)
      list(GET entry 2 type)
      set(cells "")
      foreach(bits 32 64)
        set(numbers "${N${bits}_field_${struct}_${field}}")
        if(numbers STREQUAL "")
          set(numbers "?|?")
        endif()
        string(REPLACE "|" " | " numbers "${numbers}")
        string(APPEND cells " ${numbers} |")
      endforeach()
      string(APPEND md "| | `${field}` | `${type}` |${cells}\n")
    endforeach()
  endforeach()
  string(APPEND md "\n| Constant | 32-bit | 64-bit |\n|---|---:|---:|\n")
  foreach(const IN LISTS consts)
    set(cells "")
    foreach(bits 32 64)
      set(value "${N${bits}_const_${const}}")
      if(value STREQUAL "")
        set(value "?")
      endif()
      string(APPEND cells " ${value} |")
    endforeach()
    string(APPEND md "| `${const}` |${cells}\n")
  endforeach()
  string(APPEND md "${IMAGESAVE_LAYOUT_END}")
  set(${out_var} "${md}" PARENT_SCOPE)
endfunction()

# DOC's text before, in and after its layout block.
function(imagesave_layout_doc_parts doc before_var block_var after_var)
  file(READ ${doc} text)
  string(FIND "${text}" "${IMAGESAVE_LAYOUT_BEGIN}" begin)
  string(FIND "${text}" "${IMAGESAVE_LAYOUT_END}" end)
  if(begin LESS 0 OR end LESS begin)
    message(FATAL_ERROR "${doc} has no layout block (${IMAGESAVE_LAYOUT_BEGIN} ... ${IMAGESAVE_LAYOUT_END})")
  endif()
  string(LENGTH "${IMAGESAVE_LAYOUT_END}" end_length)
  math(EXPR after_at "${end} + ${end_length}")
  math(EXPR block_length "${after_at} - ${begin}")
  string(SUBSTRING "${text}" 0 ${begin} before)
  string(SUBSTRING "${text}" ${begin} ${block_length} block)
  string(SUBSTRING "${text}" ${after_at} -1 after)
  set(${before_var} "${before}" PARENT_SCOPE)
  set(${block_var} "${block}" PARENT_SCOPE)
  set(${after_var} "${after}" PARENT_SCOPE)
endfunction()

# The numbers of the doc's block for one build (its columns), into the caller's N<BITS>_ scope.
macro(imagesave_layout_doc_numbers block bits)
  string(REPLACE ";" "," _text "${block}")
  string(REPLACE "\n" ";" _lines "${_text}")
  set(_struct "")
  foreach(_line IN LISTS _lines)
    if(_line MATCHES "^\\| `([A-Za-z_0-9]+)` \\| \\(whole structure\\) \\| \\| \\| ([^ ]+) \\| \\| ([^ ]+) \\|$")
      set(_struct ${CMAKE_MATCH_1})
      set(N${bits}_struct_${_struct} "${CMAKE_MATCH_${_column_whole_${bits}}}")
    elseif(_line MATCHES "^\\| \\| `([A-Za-z_0-9]+)` \\| `[^`]*` \\| ([^ ]+) \\| ([^ ]+) \\| ([^ ]+) \\| ([^ ]+) \\|$")
      set(N${bits}_field_${_struct}_${CMAKE_MATCH_1}
          "${CMAKE_MATCH_${_column_offset_${bits}}}|${CMAKE_MATCH_${_column_size_${bits}}}")
    elseif(_line MATCHES "^\\| `([A-Za-z_0-9]+)` \\| ([^ ]+) \\| ([^ ]+) \\|$")
      set(N${bits}_const_${CMAKE_MATCH_1} "${CMAKE_MATCH_${_column_whole_${bits}}}")
    endif()
  endforeach()
endmacro()
set(_column_whole_32 2)
set(_column_whole_64 3)
set(_column_offset_32 2)
set(_column_size_32 3)
set(_column_offset_64 4)
set(_column_size_64 5)

# Fails with the rows that differ when ACTUAL is not the table EXPECTED.
function(imagesave_layout_compare expected_file actual_file what)
  imagesave_layout_rows(${expected_file} expected)
  imagesave_layout_rows(${actual_file} actual)
  set(only_expected ${expected})
  if(actual)
    list(REMOVE_ITEM only_expected ${actual})
  endif()
  set(only_actual ${actual})
  if(expected)
    list(REMOVE_ITEM only_actual ${expected})
  endif()
  if(only_expected OR only_actual OR NOT expected)
    list(JOIN only_expected "\n  " a)
    list(JOIN only_actual "\n  " b)
    message(FATAL_ERROR "${what}: the layout differs from the C compiler's.\n"
      "Only the C compiler has:\n  ${a}\nOnly ${what} has:\n  ${b}")
  endif()
  list(LENGTH expected n)
  message(STATUS "${what}: the same ${n} rows as the C compiler")
endfunction()

# Fails when the layout block of DOC is not the one that TABLE (this build's, BITS 32 or 64) and
# the doc's own numbers for the other build give.
function(imagesave_layout_doc_check header table bits doc)
  imagesave_layout_doc_parts(${doc} before block after)
  if(bits EQUAL 32)
    set(other 64)
  else()
    set(other 32)
  endif()
  imagesave_layout_doc_numbers("${block}" ${other})
  imagesave_layout_numbers(${table} N${bits})
  imagesave_layout_block(${header} generated)
  if(NOT generated STREQUAL block)
    get_filename_component(out_dir ${table} DIRECTORY)
    file(WRITE ${out_dir}/layout-block.md "${generated}\n")
    message(FATAL_ERROR "The layout table of ${doc} is not the one imagesavew.h gives in the "
      "${bits}-bit build (generated: ${out_dir}/layout-block.md). Run scripts/layout-table to write it.")
  endif()
  message(STATUS "${doc}: the layout table is the header's (${bits}-bit)")
endfunction()

if(NOT CMAKE_SCRIPT_MODE_FILE OR NOT CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  return()
endif()

if(MODE STREQUAL "table")
  imagesave_layout_table(${HEADER} ${COMPILER} "${FLAGS}" ${WORK_DIR} ${OUTPUT})
elseif(MODE STREQUAL "compare")
  imagesave_layout_compare(${EXPECTED} ${ACTUAL} "${WHAT}")
elseif(MODE STREQUAL "printer")
  imagesave_layout_printer(${HEADER} ${LANGUAGE} ${BINDING} ${OUTPUT})
elseif(MODE STREQUAL "doc-check")
  imagesave_layout_doc_check(${HEADER} ${TABLE} ${BITS} ${DOC})
elseif(MODE STREQUAL "doc-write")
  imagesave_layout_doc_parts(${DOC} before block after)
  imagesave_layout_numbers(${TABLE32} N32)
  imagesave_layout_numbers(${TABLE64} N64)
  imagesave_layout_block(${HEADER} generated)
  file(WRITE ${DOC} "${before}${generated}${after}")
  message(STATUS "${DOC}: layout table written")
else()
  message(FATAL_ERROR "ImageSaveLayout.cmake: MODE must be table, compare, printer, doc-check or doc-write")
endif()
