#pragma once
// The columns of the BACnet client request tables: header text, editor,
// width, list items and the file attribute of each, and the real column
// index of every field the checks and the EDE import use. Also the grid
// setup that every BACnet table shares.

#include "bacnet/UBACnetAccess.h"
#include "shell/TableEngine.h"

// The read or the write request table: rows "row" under BACnet_Read or
// BACnet_Write, ending at the first blank address (the window moves the
// key to the Object Type when there is no address column).
const TRuleTable& BACnet_Access_Table(TBACnet_Table Table);

class TExColumnGrid;

// Gives a table grid Table's columns (headers come from Set_Lang), a fixed
// row-number column N_Width wide and a header row, and Rows rows; cells are
// editable.
void Setup_BACnet_Grid(TExColumnGrid* Grid, const TRuleTable& Table, Integer N_Width, Integer Rows);

// Fields shared by both tables sit in the same columns.
enum : Integer { Col_Enable = 1, Col_Address = 2, Col_Object_Type = 3 };

enum TRead_Col : Integer {
    Read_Col_Instance = 4,
    Read_Col_Property = 5,
    Read_Col_NByte = 6,
    Read_Col_En_Dest = 7,
    Read_Col_D_Net = 8,
    Read_Col_Poll_Time = 11,
    Read_Col_Max_Err = 12,
    Read_Col_Position = 13,
    Read_Col_Start_Bit = 14,
    Read_Col_Swap = 15,
    Read_Col_Convertion = 16,
    Read_Col_Float_To_Int = 17,
    Read_Col_Molt_Factor = 18,
    Read_Col_Mnemonic = 19,
};

enum TWrite_Col : Integer {
    Write_Col_Data_Type = 4,
    Write_Col_Instance = 5,
    Write_Col_Property = 6,
    Write_Col_Priority = 7,
    Write_Col_NByte = 8,
    Write_Col_En_Dest = 9,
    Write_Col_D_Net = 10,
    Write_Col_Change = 13,
    Write_Col_Timer = 14,
    Write_Col_Poll_Time = 15,
    Write_Col_Max_Err = 16,
    Write_Col_Position = 17,
    Write_Col_Start_Bit = 18,
    Write_Col_Swap = 19,
    Write_Col_Convertion = 20,
    Write_Col_Int_To_Float = 21,
    Write_Col_Molt_Factor = 22,
    Write_Col_Mnemonic = 23,
};
