/* The window table, carried in the program's read-only data. */
    .section .rodata
    .balign 16
    .global gelmor_window_table_begin
    .global gelmor_window_table_end
gelmor_window_table_begin:
    .incbin GELMOR_WINDOW_TABLE_PATH
gelmor_window_table_end:
    .section .note.GNU-stack,"",@progbits
