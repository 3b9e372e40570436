SELECT distinct seq_lote lote FROM (
