# Fails when Qt can call the program's code outside the error guard, that is
# outside the ways in of toolkit/guarded.h. It reads the program's own files (the
# .h and .cpp of toolkit, raster, model, export, windows and app; not the tests,
# benchmarks or fuzzer) and holds them to two rules:
#
# 1. No file but toolkit/guarded.h calls connect, invokeMethod or singleShot: a
#    signal is connected through connectGuarded, a queued call made through
#    postGuarded.
# 2. A function declared `override` is one statement that goes through
#    toolkit::calledByQt: its body is `toolkit::calledByQt(...);` or
#    `return toolkit::calledByQt(...);`, nothing before it, nothing after it.
#    Left out: destructors, and overrides of a virtual function that the program
#    declares itself (the window scheme's Layout, Event_Open, ...), which our own
#    guarded code calls. An override declared in a class and defined out of line
#    is looked up as `Class::name(` in every file; one the check cannot find is a
#    fault as well.
#
#   cmake -DSOURCE_DIR=<source tree> -P check_entries.cmake
#
# Comments, string and character literals are left out before the code is read.
# The check reads the code as clang-format lays it out; it does not parse C++, so
# an override in a class inside a function body, or a definition spelled through
# a macro, escapes it.
cmake_minimum_required(VERSION 3.22)
if(NOT SOURCE_DIR)
  message(FATAL_ERROR "SOURCE_DIR is not set")
endif()
set(helper_file toolkit/guarded.h)
set(helper "toolkit::calledByQt")

# Stand-ins for the characters that CMake's lists would take apart.
string(ASCII 1 SEMI)
string(ASCII 2 OPEN)
string(ASCII 3 CLOSE)
set(id "[A-Za-z_][A-Za-z0-9_]*")

set(faults "")
include(${CMAKE_CURRENT_LIST_DIR}/../layers/program_layers.cmake)
set(own_virtuals "")
set(inline_entries "") # Class::name|file|ok of overrides defined in their class
set(declared "")       # Class::name|file of overrides declared for a definition elsewhere
set(defined "")        # Class::name|file|ok of definitions outside their class

if(NOT EXISTS ${SOURCE_DIR}/${helper_file})
  list(APPEND faults "${helper_file} does not exist")
endif()

foreach(layer IN LISTS layers)
  layer_sources(${layer} files)
  foreach(file IN LISTS files)
    file(RELATIVE_PATH name ${SOURCE_DIR} ${file})
    file(READ ${file} text)
    string(REPLACE ";" "${SEMI}" text "${text}")
    string(REPLACE "[" "${OPEN}" text "${text}")
    string(REPLACE "]" "${CLOSE}" text "${text}")
    # Character literals first (one may be a double quote), then strings, then comments.
    string(REGEX REPLACE "'(\\\\[^'\n]+|[^'\\\\\n])'" "''" text "${text}")
    string(REGEX REPLACE "\"(\\\\[^\n]|[^\"\\\\\n])*\"" "\"\"" text "${text}")
    string(REGEX REPLACE "//[^\n]*" "" text "${text}")
    string(REGEX REPLACE "[ \t\r\n]+" " " text "${text}")
    # Qt's declaration macros carry no semicolon: they would read as part of the next declaration.
    string(REGEX REPLACE "Q_[A-Z_]+ ?\\([^()]*\\)" "" text "${text}")
    # An empty brace pair as a default argument or a call's argument opens no block.
    string(REGEX REPLACE "([=(,]) ?{ ?}" "\\1 0" text "${text}")

    # Rule 1.
    if(NOT name STREQUAL helper_file)
      string(REGEX MATCHALL "(^|[^A-Za-z0-9_:]|::)(connect|invokeMethod|singleShot) ?\\(" calls "${text}")
      set(seen "")
      foreach(call IN LISTS calls)
        string(REGEX REPLACE "^.*(connect|invokeMethod|singleShot).*$" "\\1" call "${call}")
        if(NOT call IN_LIST seen)
          list(APPEND seen ${call})
          list(APPEND faults "${name} calls ${call} (a way in from Qt outside ${helper_file})")
        endif()
      endforeach()
    endif()

    # Rule 2: a walk over the file's pieces, each ending in ; { or }. The stack
    # holds what each open brace opened: N a namespace, C:<name> a class, F anything
    # else (a function body, a lambda, an initializer). Functions are looked for
    # only where no F is open.
    string(REGEX MATCHALL "[^${SEMI}{}]*[${SEMI}{}]" pieces "${text}")
    set(stack "")
    set(in_body 0)     # F braces open
    set(entry "")      # the override whose body is being read: Class::name|file|inline or outside
    set(entry_depth 0) # the stack depth inside its body
    set(entry_first "")
    set(entry_semis 0)
    set(entry_last "")
    foreach(piece IN LISTS pieces)
      string(LENGTH "${piece}" length)
      math(EXPR last "${length} - 1")
      string(SUBSTRING "${piece}" ${last} 1 delimiter)
      string(SUBSTRING "${piece}" 0 ${last} code)
      string(STRIP "${code}" code)
      list(LENGTH stack depth)

      if(entry)
        if(depth EQUAL entry_depth)
          if(entry_first STREQUAL "")
            set(entry_first "${code}.")
          endif()
          if(delimiter STREQUAL "}")
            # The body ends: one statement through the helper, nothing else.
            set(ok 0)
            if(entry_first MATCHES "^(return )?${helper} ?\\(" AND entry_semis EQUAL 1 AND entry_last STREQUAL "${SEMI}"
               AND code STREQUAL "")
              set(ok 1)
            endif()
            list(GET entry 2 where)
            list(GET entry 0 function)
            list(GET entry 1 in_file)
            if(where STREQUAL "inline")
              list(APPEND inline_entries "${function}|${in_file}|${ok}")
            else()
              list(APPEND defined "${function}|${in_file}|${ok}")
            endif()
            set(entry "")
          else()
            set(entry_last "${delimiter}")
            if(delimiter STREQUAL "${SEMI}")
              math(EXPR entry_semis "${entry_semis} + 1")
            endif()
          endif()
        endif()
      endif()

      if(delimiter STREQUAL "}")
        if(depth GREATER 0)
          list(POP_BACK stack kind)
          if(kind STREQUAL "F")
            math(EXPR in_body "${in_body} - 1")
          endif()
        endif()
        continue()
      endif()

      # The class a declaration at this place belongs to: the innermost one open.
      set(class "")
      foreach(kind IN LISTS stack)
        if(kind MATCHES "^C:(.*)$")
          set(class "${CMAKE_MATCH_1}")
        endif()
      endforeach()

      set(overrides 0)
      set(function "")
      if(in_body EQUAL 0)
        if(code MATCHES "\\) ?(const ?)?(noexcept ?)?override$")
          set(overrides 1)
        endif()
        if(code MATCHES "(~?${id}) ?\\(")
          set(function "${CMAKE_MATCH_1}")
        endif()
        if(code MATCHES "(^| )virtual " AND function)
          list(APPEND own_virtuals "${function}")
        endif()
      endif()

      if(delimiter STREQUAL "${SEMI}")
        if(overrides)
          list(APPEND declared "${class}::${function}|${name}")
        endif()
        continue()
      endif()

      # An opening brace.
      if(in_body GREATER 0)
        list(APPEND stack F)
        math(EXPR in_body "${in_body} + 1")
      elseif(code MATCHES "(^| )namespace( ${id}(::${id})*)?$" OR code MATCHES "^extern \"\"$")
        list(APPEND stack N)
      elseif(NOT code MATCHES "(^| )enum( |$)" AND code MATCHES "^(.* )?(class|struct) (${id}::)*(${id})[^()]*$")
        list(APPEND stack "C:${CMAKE_MATCH_4}")
      else()
        list(APPEND stack F)
        math(EXPR in_body "${in_body} + 1")
        list(LENGTH stack entry_depth)
        set(entry_first "")
        set(entry_semis 0)
        set(entry_last "")
        if(overrides AND function)
          set(entry "${class}::${function}" "${name}" inline)
        elseif(code MATCHES "(${id})::(~?${id}) ?\\(")
          set(entry "${CMAKE_MATCH_1}::${CMAKE_MATCH_2}" "${name}" outside)
        endif()
      endif()
    endforeach()
  endforeach()
endforeach()

# An override of a virtual function of the program's own is called by our code.
function(exempt function result)
  string(REGEX REPLACE "^.*::" "" member "${function}")
  if(member MATCHES "^~" OR member IN_LIST own_virtuals)
    set(${result} 1 PARENT_SCOPE)
  else()
    set(${result} 0 PARENT_SCOPE)
  endif()
endfunction()

foreach(item IN LISTS inline_entries)
  string(REPLACE "|" ";" item "${item}")
  list(GET item 0 function)
  list(GET item 1 in_file)
  list(GET item 2 ok)
  exempt(${function} is_exempt)
  if(NOT is_exempt AND NOT ok)
    list(APPEND faults "${in_file}: ${function} does not go through ${helper}")
  endif()
endforeach()

foreach(item IN LISTS declared)
  string(REPLACE "|" ";" item "${item}")
  list(GET item 0 function)
  list(GET item 1 in_file)
  exempt(${function} is_exempt)
  if(is_exempt)
    continue()
  endif()
  set(found 0)
  foreach(definition IN LISTS defined)
    string(REPLACE "|" ";" definition "${definition}")
    list(GET definition 0 defined_function)
    if(NOT defined_function STREQUAL function)
      continue()
    endif()
    set(found 1)
    list(GET definition 1 defined_in)
    list(GET definition 2 ok)
    if(NOT ok)
      list(APPEND faults "${defined_in}: ${function} does not go through ${helper}")
    endif()
  endforeach()
  if(NOT found)
    list(APPEND faults "${in_file}: ${function} is declared override, but no definition of it is found")
  endif()
endforeach()

if(faults)
  list(REMOVE_DUPLICATES faults)
  list(JOIN faults "\n  " text)
  message(FATAL_ERROR "Qt can call the program outside the error guard:\n  ${text}")
endif()
message(STATUS "Every connection and every override that Qt calls goes through ${helper_file}")
