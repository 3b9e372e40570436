SELECT * FROM (
select l.sequencia "Lote" from vorla_pec.lote_abate l
)
/* Clausula WHERE */
WHERE "Lote" >= '12' 
/* Clausula ORDER BY */
ORDER BY "Lote"